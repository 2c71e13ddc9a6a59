#include "cli/plain/plain_names.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/shaping/name_spelling.h"
#include "cli/shaping/run_progress.h"
#include "cli/shaping/spelled_table.h"
#include "cli/threads/thread_team.h"
#include "core/fetching_ahead.h"
#include "core/full_name_draws.h"
#include "core/output_buffer.h"

namespace ostrelle {
namespace {

// Lines a block holds on threads: enough that handing a block between
// threads costs little against drawing it, few enough that the blocks in
// flight (two a thread) stay a small part of a run's memory. JSON lines are
// about four times as long as the others.
constexpr int64_t kBlockLines = 8192;
constexpr int64_t kJsonBlockLines = 2048;
// A run shorter than this draws on the calling thread alone, in blocks a
// quarter as long: starting threads, and the memory their blocks take page
// by page, would cost it more time than the second processor saves
// (docs/benchmarks.md).
constexpr int64_t kThreadedRunLines = 16 * kBlockLines;
constexpr int64_t kUnthreadedBlockShare = 4;
// A run of at least this many lines whose names are not written as the
// lists' bytes spells each of the lists' names once, before its first
// line, rather than each name it draws: spelling a census list takes about
// as long as writing this many lines the other way.
constexpr int64_t kSpelledTablesLines = 1 << 16;
// A run of at least this many lines to be written as UTF-8 first looks
// whether its lists are UTF-8 already, so that it can copy their bytes: for
// a shorter one, looking through a census list would take longer than
// spelling the names it draws.
constexpr int64_t kListsLookedThroughLines = 1 << 12;

// The tables' names as a run writes them, when it spells them ahead.
struct SpelledTables {
  std::optional<SpelledTable> female;
  std::optional<SpelledTable> male;
  std::optional<SpelledTable> surnames;

  const SpelledTable& Of(Sex sex) const { return sex == Sex::kFemale ? *female : *male; }
  const SpelledTable& only() const { return female ? *female : *male; }
};

// A line's two names as they are written: spelled ahead, when `spelled`
// holds them, or now.
template <typename Write>
void WriteSpelled(const SpelledTables* spelled, const SpelledTable* first_spelled,
                  int32_t first_name_slot, int32_t surname_slot, std::string_view first,
                  std::string_view last, const NameSpelling& spelling, Write write) {
  if (spelled != nullptr) {
    write(first_spelled->SlotText(first_name_slot), spelled->surnames->SlotText(surname_slot));
  } else {
    write(SpelledName(first, spelling), SpelledName(last, spelling));
  }
}

// ⌊a × b / d⌋ for a <= d < 2^63, whose product may need 128 bits: long
// multiplication in 32-bit halves, then long division a bit at a time, as
// the 32-bit builds have no wider integer.
uint64_t ScaledDown(uint64_t a, uint64_t b, uint64_t d) {
  const uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
  const uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
  const uint64_t low_low = a_low * b_low;
  const uint64_t low_high = a_low * b_high;
  const uint64_t high_low = a_high * b_low;
  const uint64_t middle = (low_low >> 32) + (low_high & 0xFFFFFFFFu) + (high_low & 0xFFFFFFFFu);
  const uint64_t product_low = (middle << 32) | (low_low & 0xFFFFFFFFu);
  const uint64_t product_high = a_high * b_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32);
  // The quotient is at most b, so it fits in 64 bits and product_high < d.
  uint64_t quotient = 0;
  uint64_t remainder = product_high;
  for (int bit = 63; bit >= 0; --bit) {
    // remainder < d < 2^63, so the shift loses no bit.
    remainder = (remainder << 1) | ((product_low >> bit) & 1);
    quotient <<= 1;
    if (remainder >= d) {
      remainder -= d;
      quotient |= 1;
    }
  }
  return quotient;
}

// Text lines drawn the quickest way: the block's slots are drawn at once,
// and each line's slots and texts are fetched a set number of lines ahead
// of its writing, so that the table reads of many lines overlap. The lines
// go straight into the block's room, where no store can make the compiler
// reload the block's state between lines. The texts are the tables' own
// (NameTable), the lines of a run with no options that change them, or
// their spellings (SpelledTable); `first_slots` and `surname_slots` are the
// slots the tables draw from, and no line is longer than `longest_line`.
template <typename Texts>
void DrawTextLines(RandomSequence source, LineRange lines, int32_t first_slots,
                   int32_t surname_slots_drawn, const Texts& first_names, const Texts& last_names,
                   size_t longest_line, LineEnd line_end, GrowingBuffer& block) {
  // How far ahead of a line's writing its slots, then its texts, are
  // fetched: a text can be fetched only once its slot is in.
  constexpr int kSlotDistance = 16;
  constexpr int kTextDistance = 6;
  const auto count = static_cast<int32_t>(lines.size());
  int32_t surname_slots[kBlockLines];
  int32_t first_name_slots[kBlockLines];
  source.DrawSlotPairs(surname_slots_drawn, first_slots, surname_slots, first_name_slots, count);
  const FetchAhead slots{kSlotDistance, [&](int32_t line) {
                           last_names.PrefetchSlot(surname_slots[line]);
                           first_names.PrefetchSlot(first_name_slots[line]);
                         }};
  const FetchAhead texts{kTextDistance, [&](int32_t line) {
                           last_names.PrefetchSlotText(surname_slots[line]);
                           first_names.PrefetchSlotText(first_name_slots[line]);
                         }};
  static_assert(kSlotTextLineOverrun <= GrowingBuffer::kClaimOverrun &&
                    kPaddedTextLineOverrun <= GrowingBuffer::kClaimOverrun,
                "the last line's copies stay within the room");
  char* out = block.Reserve(static_cast<size_t>(count) * longest_line);
  WalkFetchingAhead(
      count,
      [&](int32_t line) {
        out = PutNameLine(out, first_names.SlotText(first_name_slots[line]),
                          last_names.SlotText(surname_slots[line]), line_end);
      },
      slots, texts);
  block.CollectTo(out);
}

void DrawOneTableLines(RandomSequence source, LineRange lines, const NameSpelling& spelling,
                       const SpelledTables* spelled, const NameTable& first_names,
                       const NameTable& last_names, NameRecordWriter& records) {
  FullNameDraws draws(first_names, last_names, static_cast<int32_t>(lines.size()), source);
  const SpelledTable* first_spelled = spelled != nullptr ? &spelled->only() : nullptr;
  for (int64_t line = lines.begin; line < lines.end; ++line) {
    const DrawnFullName name = draws.Next();
    if (spelling.keeps_bytes()) {
      records.WriteSlotTexts(name.first_name, name.surname);
      continue;
    }
    WriteSpelled(spelled, first_spelled, name.first_name_slot, name.surname_slot,
                 name.first_name, name.surname, spelling,
                 [&](auto first, auto last) { records.Write(first, last); });
  }
}

// Lines with a sex each, from both first-name tables. Each line takes its
// sex, then its surname and first name, as a run of one table takes its two.
// Lines are drawn a batch ahead of their writing, so that their table reads
// overlap instead of each waiting for memory, as FullNameDraws does.
void DrawEitherSexLines(RandomSequence source, LineRange lines, const NameSpelling& spelling,
                        const SpelledTables* spelled, const FirstNameTables& first_names,
                        const NameTable& last_names, NameRecordWriter& records) {
  struct Line {
    Sex sex;
    int32_t surname_slot;
    int32_t first_name_slot;
  };
  constexpr int64_t kBatch = 32;
  const int32_t surname_slots = DrawnSlotCount(last_names);
  const int32_t female_slots = DrawnSlotCount(*first_names.female);
  const int32_t male_slots = DrawnSlotCount(*first_names.male);
  Line batch_lines[kBatch];
  for (int64_t done = lines.begin; done < lines.end; done += kBatch) {
    const int64_t batch = std::min(kBatch, lines.end - done);
    for (int64_t i = 0; i < batch; ++i) {
      Line& line = batch_lines[i];
      line.sex = DrawSex(source);
      line.surname_slot = source.DrawSlot(surname_slots);
      line.first_name_slot = source.DrawSlot(line.sex == Sex::kFemale ? female_slots : male_slots);
      last_names.PrefetchSlot(line.surname_slot);
      first_names.Of(line.sex).PrefetchSlot(line.first_name_slot);
    }
    for (int64_t i = 0; i < batch; ++i) {
      const Line& line = batch_lines[i];
      const std::string_view first = first_names.Of(line.sex).SlotText(line.first_name_slot);
      const std::string_view last = last_names.SlotText(line.surname_slot);
      if (spelling.keeps_bytes()) {
        records.WriteWithSex(first, last, line.sex);
        continue;
      }
      WriteSpelled(spelled, spelled != nullptr ? &spelled->Of(line.sex) : nullptr,
                   line.first_name_slot, line.surname_slot, first, last, spelling,
                   [&](auto first_written, auto last_written) {
                     records.WriteWithSex(first_written, last_written, line.sex);
                   });
    }
  }
}

}  // namespace

LineRange LinesOfPart(int64_t count, int64_t part, int64_t parts) {
  const auto line_before = [&](int64_t parts_before) {
    return static_cast<int64_t>(ScaledDown(static_cast<uint64_t>(parts_before),
                                           static_cast<uint64_t>(count),
                                           static_cast<uint64_t>(parts)));
  };
  return LineRange{line_before(part - 1), line_before(part)};
}

WriteReport WritePlainNamesTo(OutputFile& file, const PlainRun& run,
                              const FirstNameTables& first_names, const NameTable& last_names,
                              RunProgress* progress) {
  const LineRange lines = LinesOfPart(run.count, run.part, run.parts);
  const NameSpelling asked = SpellingFor(run.style);
  const NameSpelling spelling =
      lines.size() >= kListsLookedThroughLines
          ? SpellingForTables(asked, {first_names.female, first_names.male, &last_names})
          : asked;
  const bool sex_field = first_names.both();
  const bool threaded = run.threads > 1 && lines.size() >= kThreadedRunLines;
  const int64_t block_lines = (IsJson(run.style.format) ? kJsonBlockLines : kBlockLines) /
                              (threaded ? 1 : kUnthreadedBlockShare);
  std::optional<SpelledTables> spelled;
  if (!spelling.keeps_bytes() && lines.size() >= kSpelledTablesLines) {
    spelled.emplace();
    if (first_names.female != nullptr) spelled->female.emplace(*first_names.female, spelling);
    if (first_names.male != nullptr) spelled->male.emplace(*first_names.male, spelling);
    spelled->surnames.emplace(last_names, spelling);
  }
  const SpelledTables* const spelled_ahead = spelled ? &*spelled : nullptr;
  OutputBuffer buffer(file);
  GrowingBuffer edge;
  if (run.part == 1) {
    NameRecordWriter(edge, run.style.format, run.style.line_end, sex_field).Begin();
    buffer.Append(edge.bytes());
  }

  BlockWork work;
  work.block_count = (lines.size() + block_lines - 1) / block_lines;
  work.threads = threaded ? run.threads : 1;
  const auto block_range = [&](int64_t index) {
    const int64_t begin = lines.begin + index * block_lines;
    return LineRange{begin, std::min(begin + block_lines, lines.end)};
  };
  work.make = [&](int64_t index, GrowingBuffer& block) {
    const LineRange range = block_range(index);
    NameRecordWriter records(block, run.style.format, run.style.line_end, sex_field,
                             /*after_records=*/range.begin > 0);
    const RandomSequence source =
        run.draws.Skipped(static_cast<uint64_t>(range.begin) * ValuesPerLine(first_names.both()));
    if (first_names.both()) {
      DrawEitherSexLines(source, range, spelling, spelled_ahead, first_names, last_names, records);
    } else if (run.style.format == OutputFormat::kTxt && spelling.keeps_bytes()) {
      DrawTextLines(source, range, DrawnSlotCount(first_names.only()), DrawnSlotCount(last_names),
                    first_names.only(), last_names, kMaxNameLineLength, run.style.line_end, block);
    } else if (run.style.format == OutputFormat::kTxt && spelled_ahead != nullptr) {
      const SpelledTable& first_spelled = spelled_ahead->only();
      const SpelledTable& last_spelled = *spelled_ahead->surnames;
      DrawTextLines(source, range, DrawnSlotCount(first_names.only()), DrawnSlotCount(last_names),
                    first_spelled, last_spelled,
                    first_spelled.longest() + 1 + last_spelled.longest() + 2, run.style.line_end, block);
    } else {
      DrawOneTableLines(source, range, spelling, spelled_ahead, first_names.only(), last_names,
                        records);
    }
  };
  work.write = [&](int64_t index, std::string_view bytes) {
    buffer.Append(bytes);
    if (progress != nullptr) progress->Update(block_range(index).end - lines.begin);
    return buffer.ok();
  };
  const bool complete = MakeAndWriteInOrder(work);

  if (complete && run.part == run.parts) {
    edge.Clear();
    NameRecordWriter(edge, run.style.format, run.style.line_end, sex_field, /*after_records=*/lines.end > 0)
        .End();
    buffer.Append(edge.bytes());
  }
  return FinishWriting(buffer, file);
}

}  // namespace ostrelle
