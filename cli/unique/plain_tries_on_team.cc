#include "cli/unique/plain_tries_on_team.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "cli/unique/slice_of_tries.h"

namespace ostrelle {
namespace {

// Lines tried at a time: enough that the team's rounds cost little next to
// the work in them, few enough that a stretch's lines and the names they
// give stay a small part of a run's memory.
constexpr int64_t kStretchLines = int64_t{1} << 18;
// How many lines ahead in its list a member fetches a line's word of bits:
// the table is too large for the caches, and the reads then overlap.
constexpr size_t kFetchAhead = 16;

// A line as its owner tries it: its name's word of bits, its place in the
// stretch, whether it gave a name and its name's bit in the word, in one
// value, so that an owner reads its lists alone and not the lines, which
// another processor drew.
struct OwnedLine {
  static constexpr int kPlaceShift = 7;
  static constexpr uint64_t kGaveName = uint64_t{1} << 6;
  static constexpr uint64_t kBits = 0x3F;
  static uint64_t Of(size_t word, int64_t place, int bit) {
    return static_cast<uint64_t>(word) << 32 | static_cast<uint64_t>(place) << kPlaceShift |
           static_cast<uint64_t>(bit);
  }
  static size_t Word(uint64_t line) { return static_cast<size_t>(line >> 32); }
  static size_t Place(uint64_t line) {
    return static_cast<size_t>((line & 0xFFFFFFFFu) >> kPlaceShift);
  }
  static int Bit(uint64_t line) { return static_cast<int>(line & kBits); }
};
static_assert(kStretchLines <= int64_t{1} << (32 - OwnedLine::kPlaceShift),
              "a place fits beside its bit");

class StretchTrier {
 public:
  StretchTrier(const PlainTries& tries, ThreadTeam& team)
      : tries_(tries),
        team_(team),
        slices_(team.size()),
        lines_(new FullNameIds[kStretchLines]),
        marks_(new uint8_t[kStretchLines]),
        names_(new FullNameIds[kStretchLines]),
        owned_lines_(static_cast<size_t>(slices_) * static_cast<size_t>(slices_)),
        summaries_(static_cast<size_t>(slices_)),
        names_before_(static_cast<size_t>(slices_) + 1),
        lines_taken_(static_cast<size_t>(slices_)) {}

  PlainTriesOutcome Run() {
    while (!outcome_.gave_out && outcome_.names < tries_.wanted) {
      team_.Run([this](int slice) { DrawSlice(slice); });
      team_.Run([this](int member) { TryOwnedWords(member); });
      team_.Run([this](int slice) { MarkAndSumUp(slice); });
      const int64_t tried = FindWhereTriesEnd();
      const int64_t names = names_before_[static_cast<size_t>(slices_)];
      team_.Run([this](int slice) {
        const int64_t before = names_before_[static_cast<size_t>(slice)];
        const int64_t count = names_before_[static_cast<size_t>(slice) + 1] - before;
        CollectNames(slice);
        tries_.make(slice, names_.get() + before, count, outcome_.names + before);
      });
      LeaveUntried(tried);
      outcome_.names += names;
      outcome_.lines_tried = stretch_begin_ + tried;
      stretch_begin_ += kStretchLines;
      if (!tries_.write(names)) {
        outcome_.stopped = true;
        break;
      }
    }
    return outcome_;
  }

 private:
  int64_t SliceBegin(int slice) const { return kStretchLines * slice / slices_; }
  int64_t SliceSize(int slice) const { return SliceBegin(slice + 1) - SliceBegin(slice); }
  std::vector<uint64_t>& OwnedLines(int slice, int owner) {
    return owned_lines_[static_cast<size_t>(slice) * static_cast<size_t>(slices_) +
                        static_cast<size_t>(owner)];
  }

  // The member that tries the lines of a word of bits. Words are spread by
  // a hash: the heavy names would crowd a range of words.
  int OwnerOf(size_t word) const {
    const uint32_t spread = static_cast<uint32_t>(word) * 2654435761u;
    return static_cast<int>((static_cast<uint64_t>(spread) * static_cast<uint64_t>(slices_)) >> 32);
  }

  void DrawSlice(int slice) {
    const int64_t begin = SliceBegin(slice);
    const int64_t size = SliceSize(slice);
    RandomSequence source = tries_.lines_start.Skipped(
        static_cast<uint64_t>(stretch_begin_ + begin) * tries_.line_ids->values_per_line());
    tries_.line_ids->Draw(source, lines_.get() + begin, static_cast<int32_t>(size));
    // Empty lines are in no owner's list: they gave no name.
    std::memset(marks_.get() + begin, 0, static_cast<size_t>(size));
    for (int owner = 0; owner < slices_; ++owner) OwnedLines(slice, owner).clear();
    for (int64_t place = begin; place < begin + size; ++place) {
      const FullNameIds& line = lines_[static_cast<size_t>(place)];
      if (line.first_id == kNoName || line.surname_id == kNoName) continue;
      const size_t word = tries_.given->DenseWordOf(line.first_id, line.surname_id);
      OwnedLines(slice, OwnerOf(word))
          .push_back(OwnedLine::Of(word, place, line.surname_id % FullNameBits::kSurnamesPerWord));
    }
  }

  // Tries, in line order, the lines whose words this member owns: no other
  // member writes those words, and no line of them is tried out of turn.
  void TryOwnedWords(int member) {
    FullNameBits& given = *tries_.given;
    for (int slice = 0; slice < slices_; ++slice) {
      std::vector<uint64_t>& lines = OwnedLines(slice, member);
      const size_t count = lines.size();
      for (size_t i = 0; i < std::min(count, kFetchAhead); ++i) {
        given.PrefetchDenseWord(OwnedLine::Word(lines[i]));
      }
      for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) given.PrefetchDenseWord(OwnedLine::Word(lines[i + kFetchAhead]));
        const uint64_t line = lines[i];
        const bool added = given.AddToDenseWord(OwnedLine::Word(line), OwnedLine::Bit(line));
        lines[i] = line | (added ? OwnedLine::kGaveName : 0);
      }
    }
  }

  void MarkAndSumUp(int slice) {
    for (int owner = 0; owner < slices_; ++owner) {
      for (const uint64_t line : OwnedLines(slice, owner)) {
        marks_[OwnedLine::Place(line)] = (line & OwnedLine::kGaveName) != 0 ? 1 : 0;
      }
    }
    summaries_[static_cast<size_t>(slice)] =
        SumUpSlice(marks_.get() + SliceBegin(slice), SliceSize(slice), tries_.misses_to_give_out);
  }

  // Walks the slices in order, with the misses and names before them, to
  // the line where the tries end; sets how many lines of each slice are
  // taken and the names before each, and after the last. Returns the lines
  // tried.
  int64_t FindWhereTriesEnd() {
    int64_t names = 0;  // in the stretch
    bool ended = false;
    int64_t tried = 0;
    for (int slice = 0; slice < slices_; ++slice) {
      names_before_[static_cast<size_t>(slice)] = names;
      lines_taken_[static_cast<size_t>(slice)] = 0;
      if (ended) continue;
      const SliceEnd end = EndOfSlice(marks_.get() + SliceBegin(slice),
                                      summaries_[static_cast<size_t>(slice)], misses_,
                                      tries_.wanted - outcome_.names - names,
                                      tries_.misses_to_give_out);
      lines_taken_[static_cast<size_t>(slice)] = end.lines_taken;
      tried += end.lines_taken;
      names += end.names;
      misses_ = end.misses_after;
      outcome_.gave_out = end.gave_out;
      ended = end.gave_out || end.count_reached;
    }
    names_before_[static_cast<size_t>(slices_)] = names;
    return tried;
  }

  void CollectNames(int slice) {
    const auto begin = static_cast<size_t>(SliceBegin(slice));
    auto end = begin + static_cast<size_t>(lines_taken_[static_cast<size_t>(slice)]);
    // Every line is copied and only a name's kept, which spares a branch
    // that would guess wrong half the time; the copies stop at the last
    // name, since the next place is the next slice's.
    while (end > begin && marks_[end - 1] == 0) --end;
    FullNameIds* out = names_.get() + names_before_[static_cast<size_t>(slice)];
    for (size_t line = begin; line < end; ++line) {
      *out = lines_[line];
      out += marks_[line];
    }
  }

  // The lines after the last one tried gave their names out of turn: those
  // names are taken back.
  void LeaveUntried(int64_t tried) {
    for (auto line = static_cast<size_t>(tried); line < static_cast<size_t>(kStretchLines); ++line) {
      if (marks_[line] != 0) tries_.given->Remove(lines_[line].first_id, lines_[line].surname_id);
    }
  }

  const PlainTries& tries_;
  ThreadTeam& team_;
  const int slices_;  // as many as the team's members, each also an owner of words
  int64_t stretch_begin_ = 0;
  int64_t misses_ = 0;  // in a row, before the stretch
  PlainTriesOutcome outcome_;
  std::unique_ptr<FullNameIds[]> lines_;
  std::unique_ptr<uint8_t[]> marks_;  // 1 where the stretch's line gave a name
  std::unique_ptr<FullNameIds[]> names_;
  // For each slice and owner, the places of the slice's lines whose words
  // the owner tries.
  std::vector<std::vector<uint64_t>> owned_lines_;
  std::vector<SliceSummary> summaries_;
  std::vector<int64_t> names_before_;  // in the stretch, of each slice and after the last
  std::vector<int64_t> lines_taken_;   // of each slice
};

}  // namespace

PlainTriesOutcome TryPlainLinesOnTeam(const PlainTries& tries, ThreadTeam& team) {
  return StretchTrier(tries, team).Run();
}

}  // namespace ostrelle
