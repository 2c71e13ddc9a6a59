#include "cli/unique/tries/plain_tries_on_team.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "cli/unique/tries/slice_of_tries.h"
#include "core/fetching_ahead.h"

namespace ostrelle {
namespace {

// Lines tried at a time: enough that the team's rounds cost little next to
// the work in them, few enough that a window's lines and the names they
// give stay a small part of a run's memory.
constexpr int64_t kWindowLines = int64_t{1} << 18;
// How many lines ahead in its list a member fetches a line's word of bits:
// the table is too large for the caches, and the reads then overlap.
constexpr int kFetchAhead = 16;
// The table's words are 8 bytes, and a table of the size that gains from a
// team starts on a page, so these many words from a multiple of it share a
// cache line of 64 bytes. (A smaller one only loses a little speed.)
constexpr size_t kWordsPerCacheLine = 8;

// A line as its owner tries it: its name's word of bits, its place in the
// window, whether it gave a name and its name's bit in the word, in one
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
static_assert(kWindowLines <= int64_t{1} << (32 - OwnedLine::kPlaceShift),
              "a place fits beside its bit");

// The lines of one window and, for each slice, its lines that gave or may
// give names, by the member that owns their words.
struct WindowOfLines {
  struct Slice {
    // Owner by owner, each owner's lines in line order.
    std::vector<uint64_t> owned;
    // Where each owner's lines begin in `owned`, and where the last end.
    std::vector<uint32_t> begin;
    // Each owner's next place while the slice's lines are listed; kept for
    // its room.
    std::vector<uint32_t> next;
    // Kept apart from the next slice's, which another member writes.
    char apart[64];
  };
  std::unique_ptr<FullNameIds[]> lines;
  std::vector<Slice> slices;
};

class WindowTrier {
 public:
  WindowTrier(const PlainTries& tries, ThreadTeam& team)
      : tries_(tries),
        team_(team),
        slices_(team.size()),
        marks_(new uint8_t[kWindowLines]),
        summaries_(static_cast<size_t>(slices_)),
        names_before_(static_cast<size_t>(slices_) + 1),
        lines_taken_(static_cast<size_t>(slices_)) {
    for (WindowOfLines& window : windows_) {
      window.lines.reset(new FullNameIds[kWindowLines]);
      window.slices.resize(static_cast<size_t>(slices_));
    }
  }

  // Each round of the team does the work of two windows: the one whose
  // names are being found and made, and the next, drawn or tried
  // meanwhile, so that a window costs two rounds and not four. The next
  // window is tried only once this one is known not to end the tries,
  // since tries change the table of names given; drawing it changes
  // nothing, and is lost at the end.
  PlainTriesOutcome Run() {
    team_.Run([this](int slice) { DrawSlice(windows_[0], 0, slice); });
    team_.Run([this](int member) { TryOwnedWords(windows_[0], member); });
    for (int64_t window_begin = 0;; window_begin += kWindowLines) {
      WindowOfLines& window = windows_[Index(window_begin)];
      WindowOfLines& next = windows_[Index(window_begin + kWindowLines)];
      team_.Run([&](int slice) {
        MarkAndSumUp(window, slice);
        DrawSlice(next, window_begin + kWindowLines, slice);
      });
      const int64_t tried = FindWhereTriesEnd();
      const bool ends =
          outcome_.ended_by_misses || outcome_.names + names_in_window() == tries_.wanted;
      team_.Run([&](int member) {
        MakeNames(window, member);
        if (!ends) TryOwnedWords(next, member);
      });
      if (ends) LeaveUntried(window, tried);
      outcome_.names += names_in_window();
      outcome_.lines_tried = window_begin + tried;
      if (!tries_.names.write(names_in_window())) {
        if (!ends) TakeBackNames(next);
        outcome_.stopped = true;
        return outcome_;
      }
      if (ends) return outcome_;
    }
  }

 private:
  static size_t Index(int64_t window_begin) {
    return static_cast<size_t>(window_begin / kWindowLines % 2);
  }
  int64_t SliceBegin(int slice) const { return kWindowLines * slice / slices_; }
  int64_t SliceSize(int slice) const { return SliceBegin(slice + 1) - SliceBegin(slice); }
  int64_t names_in_window() const { return names_before_[static_cast<size_t>(slices_)]; }

  // The member that tries the lines of a word of bits. Words are owned a
  // cache line's worth at a time: members setting bits in one line would
  // pass it back and forth between their processors on nearly every try.
  // The lines are spread by a hash: the heavy names would crowd a range.
  int OwnerOf(size_t word) const {
    const uint32_t spread = static_cast<uint32_t>(word / kWordsPerCacheLine) * 2654435761u;
    return static_cast<int>((static_cast<uint64_t>(spread) * static_cast<uint64_t>(slices_)) >> 32);
  }

  // Draws the slice's lines, then lists those that are not empty by the
  // owner of their word: counted first, so that each owner's lines are
  // written straight to their place.
  void DrawSlice(WindowOfLines& window, int64_t window_begin, int slice) {
    const int64_t begin = SliceBegin(slice);
    const int64_t size = SliceSize(slice);
    FullNameIds* const lines = window.lines.get() + begin;
    RandomSequence source = tries_.lines_start.Skipped(
        static_cast<uint64_t>(window_begin + begin) * tries_.line_ids->values_per_line());
    tries_.line_ids->Draw(source, lines, static_cast<int32_t>(size));
    const FullNameBits& given = *tries_.given;
    const auto for_each_line = [lines, size, &given](auto visit) {
      for (int64_t i = 0; i < size; ++i) {
        const FullNameIds& line = lines[i];
        // Empty lines are in no owner's list: they gave no name.
        if (line.first_id == kNoName || line.surname_id == kNoName) continue;
        visit(i, line, given.DenseWordOf(line.first_id, line.surname_id));
      }
    };
    WindowOfLines::Slice& owned = window.slices[static_cast<size_t>(slice)];
    std::vector<uint32_t>& owner_begin = owned.begin;
    owner_begin.assign(static_cast<size_t>(slices_) + 1, 0);
    for_each_line([&](int64_t, const FullNameIds&, size_t word) {
      ++owner_begin[static_cast<size_t>(OwnerOf(word)) + 1];
    });
    for (size_t owner = 1; owner < owner_begin.size(); ++owner) {
      owner_begin[owner] += owner_begin[owner - 1];
    }
    owned.owned.resize(owner_begin.back());
    uint64_t* const out = owned.owned.data();
    std::vector<uint32_t>& next = owned.next;
    next.assign(owner_begin.begin(), owner_begin.end() - 1);
    for_each_line([&](int64_t i, const FullNameIds& line, size_t word) {
      out[next[static_cast<size_t>(OwnerOf(word))]++] =
          OwnedLine::Of(word, begin + i, line.surname_id % FullNameBits::kSurnamesPerWord);
    });
  }

  // Tries, in line order, the lines whose words this member owns: no other
  // member writes those words, and no line of them is tried out of turn.
  void TryOwnedWords(WindowOfLines& window, int member) {
    FullNameBits& given = *tries_.given;
    for (WindowOfLines::Slice& slice : window.slices) {
      uint64_t* const lines = slice.owned.data() + slice.begin[static_cast<size_t>(member)];
      const size_t count = slice.begin[static_cast<size_t>(member) + 1] -
                           slice.begin[static_cast<size_t>(member)];
      WalkFetchingAhead(
          count,
          [&](size_t i) {
            const uint64_t line = lines[i];
            const bool added = given.AddToDenseWord(OwnedLine::Word(line), OwnedLine::Bit(line));
            lines[i] = line | (added ? OwnedLine::kGaveName : 0);
          },
          FetchAhead{kFetchAhead,
                     [&](size_t i) { given.PrefetchDenseWord(OwnedLine::Word(lines[i])); }});
    }
  }

  void MarkAndSumUp(const WindowOfLines& window, int slice) {
    uint8_t* const marks = marks_.get() + SliceBegin(slice);
    // Empty lines are in no owner's list, and stay marked as giving no name.
    std::memset(marks, 0, static_cast<size_t>(SliceSize(slice)));
    for (const uint64_t line : window.slices[static_cast<size_t>(slice)].owned) {
      marks_[OwnedLine::Place(line)] = (line & OwnedLine::kGaveName) != 0 ? 1 : 0;
    }
    summaries_[static_cast<size_t>(slice)] =
        SumUpSlice(marks, SliceSize(slice), tries_.misses_to_stop);
  }

  // Walks the slices in order, with the misses and names before them, to
  // the line where the tries end; sets how many lines of each slice are
  // taken and the names before each, and after the last. Returns the lines
  // tried.
  int64_t FindWhereTriesEnd() {
    int64_t names = 0;  // in the window
    bool ended = false;
    int64_t tried = 0;
    for (int slice = 0; slice < slices_; ++slice) {
      names_before_[static_cast<size_t>(slice)] = names;
      lines_taken_[static_cast<size_t>(slice)] = 0;
      if (ended) continue;
      const SliceEnd end = EndOfSlice(marks_.get() + SliceBegin(slice),
                                      summaries_[static_cast<size_t>(slice)], misses_,
                                      tries_.wanted - outcome_.names - names,
                                      tries_.misses_to_stop);
      lines_taken_[static_cast<size_t>(slice)] = end.lines_taken;
      tried += end.lines_taken;
      names += end.names;
      misses_ = end.misses_after;
      outcome_.ended_by_misses = end.ended_by_misses;
      ended = end.ended_by_misses || end.count_reached;
    }
    names_before_[static_cast<size_t>(slices_)] = names;
    return tried;
  }

  // Gathers the names of the lines the slice gives, where its lines were,
  // and hands them to make.
  void MakeNames(WindowOfLines& window, int slice) {
    const auto begin = static_cast<size_t>(SliceBegin(slice));
    auto end = begin + static_cast<size_t>(lines_taken_[static_cast<size_t>(slice)]);
    // Every line is copied and only a name's kept, which spares a branch
    // that would guess wrong half the time; the copies stop at the last
    // name, since the next place is the next slice's. A name is never
    // copied past its own line, so the lines are gathered where they are.
    while (end > begin && marks_[end - 1] == 0) --end;
    FullNameIds* const names = window.lines.get() + begin;
    FullNameIds* out = names;
    for (size_t line = begin; line < end; ++line) {
      *out = window.lines[line];
      out += marks_[line];
    }
    const int64_t before = names_before_[static_cast<size_t>(slice)];
    tries_.names.make(slice, names, out - names, outcome_.names + before);
  }

  // The lines after the last one tried gave their names out of turn: those
  // names are taken back. Only the lines the tries did not take are still
  // where they were drawn.
  void LeaveUntried(const WindowOfLines& window, int64_t tried) {
    const auto lines = static_cast<size_t>(kWindowLines);
    for (auto line = static_cast<size_t>(tried); line < lines; ++line) {
      if (marks_[line] != 0) {
        tries_.given->Remove(window.lines[line].first_id, window.lines[line].surname_id);
      }
    }
  }

  // Takes back every name a window tried and not handed out gave.
  void TakeBackNames(const WindowOfLines& window) {
    for (const WindowOfLines::Slice& slice : window.slices) {
      for (const uint64_t line : slice.owned) {
        if ((line & OwnedLine::kGaveName) != 0) {
          tries_.given->RemoveFromDenseWord(OwnedLine::Word(line), OwnedLine::Bit(line));
        }
      }
    }
  }

  const PlainTries& tries_;
  ThreadTeam& team_;
  const int slices_;  // as many as the team's members, each also an owner of words
  int64_t misses_ = 0;  // in a row, before the window
  PlainTriesOutcome outcome_;
  // The window being tried and made, and the next one, drawn meanwhile:
  // window n is windows_[n % 2].
  WindowOfLines windows_[2];
  std::unique_ptr<uint8_t[]> marks_;  // 1 where the window's line gave a name
  std::vector<SliceSummary> summaries_;
  std::vector<int64_t> names_before_;  // in the window, of each slice and after the last
  std::vector<int64_t> lines_taken_;   // of each slice
};

}  // namespace

PlainTriesOutcome TryPlainLinesOnTeam(const PlainTries& tries, ThreadTeam& team) {
  return WindowTrier(tries, team).Run();
}

}  // namespace ostrelle
