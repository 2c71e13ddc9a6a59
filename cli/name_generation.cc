#include "cli/name_generation.h"

#include <algorithm>
#include <vector>

#include "cli/name_spelling.h"
#include "cli/plain_names.h"
#include "cli/run_progress.h"
#include "cli/unique/unique_draws.h"
#include "cli/written_beside.h"
#include "core/growing_buffer.h"
#include "core/output_buffer.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// A --unique run of fewer names draws and writes on one thread: starting
// others costs more than the work they would take over.
constexpr int64_t kWrittenBesideNames = 131072;
// The names handed from the drawing thread to the writing one at a time:
// enough that handing them over costs little, few enough that the two
// blocks in hand stay small next to the run's bookkeeping.
constexpr int64_t kNamesPerBlock = 8192;

// Names without repeats, streamed: records are collected a buffer's worth
// at a time and written out. Each name waits on the draws before it, so
// they are drawn on one thread; a long run spells and writes them on a
// second, and draws its plain lines on a third.
WriteReport WriteUniqueNamesTo(OutputFile& file, int64_t name_count, const NameStyle& style,
                               const FirstNameTables& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  const NameSpelling spelling = SpellingFor(style.name_case, style.format);
  OutputBuffer buffer(file);
  GrowingBuffer records_made;
  NameRecordWriter records(records_made, style.format, /*sex_field=*/first_names.both());
  records.Begin();
  UniqueNameDraws draws(first_names, last_names, spelling, name_count);
  int64_t names_written = 0;
  const auto write_name = [&](const FullName& name) {
    if (first_names.both()) {
      records.WriteWithSex(name.first, name.last, name.sex);
    } else {
      records.Write(name.first, name.last);
    }
    ++names_written;
    if (records_made.bytes().size() >= OutputBuffer::kSize) {
      buffer.Append(records_made.bytes());
      records_made.Clear();
      if (progress != nullptr) progress->Update(names_written);
    }
  };
  // A run this long numbers its names, and can spell them on the writing
  // thread.
  static_assert(kWrittenBesideNames > kFewNames, "names of a long run are kept by id");
  if (style.threads > 1 && name_count >= kWrittenBesideNames) {
    draws.DrawLinesBesideAndSpellElsewhere();
    WorkBeside<std::vector<FullNameIds>> work;
    work.block_count = (name_count + kNamesPerBlock - 1) / kNamesPerBlock;
    work.make = [&draws, name_count](int64_t index, std::vector<FullNameIds>& block) {
      const int64_t size = std::min(kNamesPerBlock, name_count - index * kNamesPerBlock);
      block.resize(static_cast<size_t>(size));
      draws.NextIds(block.data(), size);
    };
    work.write = [&draws, &write_name, &buffer](int64_t, std::vector<FullNameIds>& block) {
      // A name's spellings are seldom in the caches: those of a name a few
      // ahead are fetched while this one is written.
      constexpr size_t kSpellingsAhead = 8;
      for (size_t i = 0; i < block.size(); ++i) {
        if (i + kSpellingsAhead < block.size()) draws.PrefetchSpellings(block[i + kSpellingsAhead]);
        write_name(draws.Spelled(block[i]));
      }
      return buffer.ok();
    };
    MakeHereWriteBeside(work);
  } else {
    while (names_written < name_count && buffer.ok()) write_name(draws.Next());
  }
  records.End();
  buffer.Append(records_made.bytes());
  return FinishWriting(buffer, file);
}

}  // namespace

WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, const NameStyle& style,
                               const NameTable& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  return WriteStyledNamesTo(file, name_count, style, FirstNameTables{nullptr, &first_names},
                            last_names, progress);
}

WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, const NameStyle& style,
                               const FirstNameTables& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  if (style.unique) {
    return WriteUniqueNamesTo(file, name_count, style, first_names, last_names, progress);
  }
  PlainRun run;
  run.draws = ProcessRandomSequence();
  run.count = name_count;
  run.name_case = style.name_case;
  run.format = style.format;
  return WritePlainNamesTo(file, run, first_names, last_names, progress);
}

}  // namespace ostrelle
