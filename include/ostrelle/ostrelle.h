// Ostrelle as a library: random, realistic full names drawn from weighted
// name lists, the same names ostrelle-cli writes for the same seed, lists and
// options.
//
//   ostrelle::Lists lists = ostrelle::Lists::FromSet("us");
//   ostrelle::Options options;
//   options.count = 1000;
//   options.seed = 42;
//   ostrelle::Generator names(lists, options);
//   while (std::optional<std::string> name = names.Next()) use(*name);
//
//   ostrelle::WriteOptions file;
//   file.format = ostrelle::WriteOptions::Format::kCsv;
//   ostrelle::WriteNames(lists, options, file, "names.csv");
//
// Errors are exceptions, each a subclass of a standard one: ListError
// (std::runtime_error) when a list cannot be read or holds no names,
// ArgumentError (std::invalid_argument) for options no run can have (the
// CLI's exit code 2), WriteError (std::runtime_error) when output fails, and
// std::bad_alloc when memory runs out. A call that throws changes nothing it
// was given, and a file it was to replace keeps its former bytes.
//
// Threads: Lists is immutable once made, and one Lists may be used by any
// number of threads at once, also through copies. A Generator belongs to one
// thread at a time. WriteNames and the free functions may be called from
// several threads at once. Long runs draw on every processor inside a call;
// what they give never depends on how many threads drew it.
//
// Stability: the names a seed gives with the same lists and options do not
// change between releases with the same major version, nor do the bytes of
// each format. This header is the whole API; nothing in it reaches into the
// library's own headers.

#ifndef OSTRELLE_OSTRELLE_H_
#define OSTRELLE_OSTRELLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ostrelle/library_version.h"

namespace ostrelle {

// "0.1.0": the version of the library in use, which may be newer than the
// header's OSTRELLE_VERSION_STRING if the shared library was updated alone.
const char* LibraryVersion();

// A list that cannot serve a run: it cannot be opened, could not be read to
// its end, or holds no names. what() is the whole message, naming the file
// and the folder.
class ListError : public std::runtime_error {
 public:
  ListError(const std::string& message, std::string file, std::string folder);
  const std::string& file() const { return file_; }      // "LASTNAMES.TXT"
  const std::string& folder() const { return folder_; }  // as it was given

 private:
  std::string file_;
  std::string folder_;
};

// Options no run can have: a count out of range, a --unique count the lists
// cannot give, a part without a seed, a name set that is not there.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Output that could not be written whole; what() says where and why.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a run gives: ostrelle-cli's options of the same names.
struct Options {
  // Whose first names (--sex): men's, women's, or either with equal chance
  // for each name.
  enum class Sex { kMale, kFemale, kAny };
  // The capitals names are written with (--case): the lists' own, "James
  // McDonald", or "JAMES MCDONALD".
  enum class Case { kAsIs, kTitle, kUpper };

  // The names of the run, 1 to kMaxCount (--count).
  int64_t count = 10;
  Sex sex = Sex::kMale;
  // No full name twice (--unique); the count may not exceed what the lists
  // can give.
  bool unique = false;
  Case name_case = Case::kAsIs;
  // The seed (--seed); a run without one takes NewSeed(), which
  // Generator::seed() then tells.
  std::optional<float> seed;
  // Only part `part` of the run cut into `parts` parts of consecutive names
  // (--part I/N); the parts joined in order are the whole run. Needs a seed,
  // and cannot be used with `unique`.
  int64_t part = 1;
  int64_t parts = 1;

  // The most names one run gives, 2^53.
  static constexpr int64_t kMaxCount = int64_t{1} << 53;
};

// How names are written to a file or a sink: ostrelle-cli's --format,
// --encoding and --line-end, with their defaults.
struct WriteOptions {
  // txt: "first last" lines; csv: a first,last header (and sex, for
  // Sex::kAny), then RFC 4180 rows; json: one array of records; jsonl: one
  // record a line (JSON Lines).
  enum class Format { kTxt, kCsv, kJson, kJsonl };
  // The bytes of txt and csv names: UTF-8 (list bytes that are UTF-8 kept,
  // every other byte read as Windows-1252), or the lists' own bytes, as the
  // Windows program writes them. json and jsonl are always UTF-8.
  enum class Encoding { kUtf8, kWindows1252 };
  enum class LineEnd { kLf, kCrLf };

  Format format = Format::kTxt;
  Encoding encoding = Encoding::kUtf8;
  // The line end of the system the library runs on.
#ifdef _WIN32
  LineEnd line_end = LineEnd::kCrLf;
#else
  LineEnd line_end = LineEnd::kLf;
#endif
};

// Where written bytes go, for output that is not a file of a path: a socket,
// a compressor, memory. Write is called with the bytes in order, a buffer's
// worth at a time, and throws (any exception) to stop the run.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(const char* data, size_t size) = 0;
};

// The name lists a run draws from: a surname list and the first-name lists
// of the sexes it gives, loaded once and shared by every run made from it.
class Lists {
 public:
  // The lists of `folder` (LASTNAMES.TXT, FIRSTNAMES.TXT and, for
  // Sex::kFemale or kAny, FEMALEFIRSTNAMES.TXT): those the sexes in `sexes`
  // need, as ostrelle-cli --lists reads them. Throws ListError for the first
  // that cannot serve.
  static Lists FromFolder(const std::string& folder, Options::Sex sexes = Options::Sex::kAny);
  // The installed name set called `name` ("us", "se", ...), as ostrelle-cli
  // --set finds it: beside the library or the program, in the folders an
  // install and a build put them. Throws ArgumentError, naming the sets
  // there are, when there is none of that name.
  static Lists FromSet(const std::string& name, Options::Sex sexes = Options::Sex::kAny);

  // The lists ostrelle-cli reads without --lists or --set: the current
  // folder's when it holds every list `sexes` needs, else the installed
  // "us" set's. Throws ListError, saying what is missing, when there are
  // neither.
  static Lists Default(Options::Sex sexes = Options::Sex::kAny);

  // The folder the lists were read from.
  const std::string& folder() const;
  // Whether runs of `sex` can be drawn from these lists.
  bool Serves(Options::Sex sex) const;

  struct Loaded;  // the tables, shared by copies

 private:
  explicit Lists(std::shared_ptr<const Loaded> loaded);
  std::shared_ptr<const Loaded> loaded_;
  friend class Generator;
  friend void WriteNames(const Lists&, const Options&, const WriteOptions&, const std::string&);
  friend void WriteNames(const Lists&, const Options&, const WriteOptions&, Sink&);
};

// A run's names, one at a time or in blocks, in order: the same names, in the
// same order, as ostrelle-cli writes for the same seed, lists and options,
// each as "First Last" in UTF-8 (list bytes that are not UTF-8 read as
// Windows-1252). Memory stays the same however many names are drawn.
class Generator {
 public:
  // Throws ArgumentError for options no run can have, and when `lists` does
  // not serve options.sex.
  Generator(const Lists& lists, const Options& options);
  ~Generator();
  Generator(Generator&&) noexcept;
  Generator& operator=(Generator&&) noexcept;
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  // The run's seed: options.seed, or the one NewSeed() gave it.
  float seed() const;
  // Names of the run (of its part) not yet given.
  int64_t remaining() const;

  // The next name; nothing once the run is over.
  std::optional<std::string> Next();
  // Up to `most` next names, appended to `names`; how many were appended,
  // 0 once the run is over.
  size_t NextBlock(size_t most, std::vector<std::string>& names);
  // Up to `most` next names as one text, each followed by '\n'; empty once
  // the run is over. The text is valid until the next call.
  std::string_view NextText(size_t most);

 private:
  class Run;
  std::unique_ptr<Run> run_;
};

// Writes the run's names in `how`'s format to `path` as ostrelle-cli
// --output does, byte for byte: an existing file is replaced only once every
// byte is written, and keeps its former bytes when anything fails. Throws
// WriteError then, and ArgumentError as Generator does.
void WriteNames(const Lists& lists, const Options& options, const WriteOptions& how,
                const std::string& path);
// The same bytes, to `sink`. An exception Write throws is thrown from here.
void WriteNames(const Lists& lists, const Options& options, const WriteOptions& how, Sink& sink);

// A seed from the system's randomness (the time of day where it has none),
// as ostrelle-cli takes without --seed: runs started together differ, and the
// seed's shortest text (ShortestSeedText) reads back as itself, to record
// and pass again.
float NewSeed();
// The shortest text that gives `seed` again, as --show-seed writes it.
std::string ShortestSeedText(float seed);
// The seed `text` gives, as --seed reads it; throws ArgumentError for text
// that gives no finite seed.
float ParseSeed(const std::string& text);

}  // namespace ostrelle

#endif  // OSTRELLE_OSTRELLE_H_
