// The Python module `ostrelle`: the library's names, iterators of them and
// files of them, with ostrelle-cli's options as keyword arguments. Names are
// drawn and written with the GIL released, so other Python threads run
// meanwhile.

#include <pybind11/pybind11.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "ostrelle/ostrelle.h"

namespace py = pybind11;

namespace {

// Turns Python arguments into the library's Options, WriteOptions and Lists, runs the library on
// them, and turns what comes back into Python strings and floats. The keyword arguments meet in a
// RunArguments; OptionsOf checks them and settles the seed, and ListsOf then loads the lists for
// the sex asked. names() and iter_names() go on through GeneratorOf to NamesOfText, write()
// through Write. Python objects are read and made only while the GIL is held, so each value is
// copied into a C++ one before the GIL is released. The library's exceptions become Python's in
// the translator registered at import.
constexpr size_t kDefaultBlockSize = 65536;

// The run's options, as keyword arguments give them.
struct RunArguments {
  // None stands for "not given" in the object fields. They hold references to Python objects, so a
  // RunArguments must be made, moved and destroyed with the GIL held.
  py::object lists = py::none();
  py::object set = py::none();
  // The text is checked later, by SexOf and CaseOf. The defaults here are overwritten by
  // arguments_of, which sets every field: the ones a Python caller gets are those in RunKeywords,
  // and the two must agree.
  std::string sex = "male";
  bool unique = false;
  std::string name_case = "as-is";
  py::object seed = py::none();
  py::object part = py::none();
};

// Being noreturn lets the functions that map a text to a value end in this call without a return
// after it. pybind11 raises the exception as ValueError.
[[noreturn]] void BadValue(const std::string& what) { throw py::value_error(what); }

// The match is exact: "Male" or an empty text is refused, not folded to a known value.
ostrelle::Options::Sex SexOf(const std::string& sex) {
  if (sex == "male") return ostrelle::Options::Sex::kMale;
  if (sex == "female") return ostrelle::Options::Sex::kFemale;
  if (sex == "any") return ostrelle::Options::Sex::kAny;
  BadValue("sex must be 'male', 'female' or 'any', not '" + sex + "'");
}

ostrelle::Options::Case CaseOf(const std::string& name_case) {
  if (name_case == "as-is") return ostrelle::Options::Case::kAsIs;
  if (name_case == "title") return ostrelle::Options::Case::kTitle;
  if (name_case == "upper") return ostrelle::Options::Case::kUpper;
  BadValue("case must be 'as-is', 'title' or 'upper', not '" + name_case + "'");
}

ostrelle::WriteOptions::Format FormatOf(const std::string& format) {
  if (format == "txt") return ostrelle::WriteOptions::Format::kTxt;
  if (format == "csv") return ostrelle::WriteOptions::Format::kCsv;
  if (format == "json") return ostrelle::WriteOptions::Format::kJson;
  if (format == "jsonl") return ostrelle::WriteOptions::Format::kJsonl;
  BadValue("format must be 'txt', 'csv', 'json' or 'jsonl', not '" + format + "'");
}

// The options of write() beyond the run's, each None for the CLI's default.
ostrelle::WriteOptions WriteOptionsOf(const std::string& format, const py::object& encoding,
                                      const py::object& line_end) {
  // What the caller leaves as None keeps the default WriteOptions itself has. Each option is
  // checked alone here; whether the encoding suits the format is not looked at.
  ostrelle::WriteOptions how;
  how.format = FormatOf(format);
  if (!encoding.is_none()) {
    // str() is taken of whatever object was given, so encoding=5 is refused as the unknown name
    // '5', with a ValueError and not a TypeError.
    const std::string name = py::str(encoding);
    if (name == "utf-8") {
      how.encoding = ostrelle::WriteOptions::Encoding::kUtf8;
    } else if (name == "windows-1252") {
      how.encoding = ostrelle::WriteOptions::Encoding::kWindows1252;
    } else {
      BadValue("encoding must be 'utf-8' or 'windows-1252', not '" + name + "'");
    }
  }
  if (!line_end.is_none()) {
    const std::string name = py::str(line_end);
    if (name == "lf") {
      how.line_end = ostrelle::WriteOptions::LineEnd::kLf;
    } else if (name == "crlf") {
      how.line_end = ostrelle::WriteOptions::LineEnd::kCrLf;
    } else {
      BadValue("line_end must be 'lf' or 'crlf', not '" + name + "'");
    }
  }
  return how;
}

// A whole number of `what` from a Python int, in [low, high].
int64_t WholeNumber(const py::handle& value, const char* what, int64_t low, int64_t high) {
  // Python's bool is a subclass of int, so without the second test count=True would pass as 1.
  if (!py::isinstance<py::int_>(value) || py::isinstance<py::bool_>(value)) {
    throw py::type_error(std::string(what) + " must be an int, not " +
                         std::string(py::str(py::type::of(value).attr("__name__"))));
  }
  // An int beyond 64 bits sets `overflow` and leaves no Python error pending, so 10**30 gets the
  // same ValueError as a number just outside the range. The flag has to be tested as well as the
  // number, which is -1 in that case.
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (overflow != 0 || number < low || number > high) {
    BadValue(std::string(what) + " must be from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not " + std::string(py::str(value)));
  }
  return number;
}

// The seed of `seed`: a number is read by its shortest text, as --seed
// reads what --show-seed wrote, so that seed=0.1 is --seed 0.1.
float SeedOf(const py::handle& seed) {
  // Text goes to ParseSeed as it was given; a number goes there by way of its repr.
  std::string text;
  if (py::isinstance<py::str>(seed)) {
    text = seed.cast<std::string>();
  } else if ((py::isinstance<py::float_>(seed) || py::isinstance<py::int_>(seed)) &&
             !py::isinstance<py::bool_>(seed)) {
    // repr() of a Python float is the shortest text that reads back as the same double, so 0.1
    // becomes "0.1" and ParseSeed sees what a caller passing the text "0.1" would give it. bool is
    // kept out above because, as an int, it would arrive here as "True".
    text = py::repr(seed).cast<std::string>();
  } else {
    throw py::type_error("seed must be a number or its text, not " +
                         std::string(py::str(py::type::of(seed).attr("__name__"))));
  }
  try {
    return ostrelle::ParseSeed(text);
  } catch (const ostrelle::ArgumentError&) {
    // The translator would make a ValueError of the ArgumentError too; catching it here only words
    // the message for the Python argument.
    BadValue("seed must be a finite number, not " + text);
  }
}

// The part of `part`: "I/N" as --part takes it, or a pair (I, N).
std::pair<int64_t, int64_t> PartOf(const py::handle& part) {
  constexpr int64_t kMost = ostrelle::Options::kMaxCount;
  if (py::isinstance<py::str>(part)) {
    const std::string text = part.cast<std::string>();
    const size_t slash = text.find('/');
    // Digits alone are let through because stoll would also take leading spaces and a sign.
    // Sixteen digits at most stay far below the 64-bit limit of about 9.2 * 10^18, so stoll cannot
    // throw out_of_range.
    const auto digits = [](const std::string& s) {
      return !s.empty() && s.size() <= 16 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    // The test for a missing slash must come first, since the substrings mean nothing without one.
    // "2/5" gives {2, 5}; "1/2/3" is cut at its first slash, and the rest, "2/3", fails the digits
    // test.
    if (slash == std::string::npos || !digits(text.substr(0, slash)) ||
        !digits(text.substr(slash + 1))) {
      BadValue("part must be 'I/N', part I of N parts, not '" + text + "'");
    }
    // The numbers are passed on without a range check, unlike those of a pair: "0/5" leaves here
    // as {0, 5}.
    return {std::stoll(text.substr(0, slash)), std::stoll(text.substr(slash + 1))};
  }
  // Only a tuple of two counts as a pair; a list such as [2, 5], or a longer tuple, ends in the
  // TypeError below.
  if (py::isinstance<py::tuple>(part) && py::len(part) == 2) {
    const py::tuple pair = py::reinterpret_borrow<py::tuple>(part);
    return {WholeNumber(pair[0], "part", 1, kMost), WholeNumber(pair[1], "part's N", 1, kMost)};
  }
  throw py::type_error("part must be 'I/N' or a pair (I, N)");
}

ostrelle::Options OptionsOf(const py::handle& count, const RunArguments& arguments) {
  ostrelle::Options options;
  options.count = WholeNumber(count, "count", 1, ostrelle::Options::kMaxCount);
  options.sex = SexOf(arguments.sex);
  options.unique = arguments.unique;
  options.name_case = CaseOf(arguments.name_case);
  // A seed is picked here when none is given, not left to the library, so options.seed is set in
  // whatever this returns. Write relies on that to report it.
  options.seed = arguments.seed.is_none() ? ostrelle::NewSeed() : SeedOf(arguments.seed);
  if (!arguments.part.is_none()) {
    // The test has to look at the caller's argument: options.seed already holds a value by now,
    // picked or given, and no longer tells which.
    if (arguments.seed.is_none()) {
      BadValue("part needs a seed: the parts make up one run only when they share it");
    }
    std::tie(options.part, options.parts) = PartOf(arguments.part);
  }
  return options;
}

// A path as the system takes it: str, bytes or a path-like object, in the
// file system's encoding.
std::string PathBytes(const py::handle& path) {
  // os.fsencode passes bytes through, encodes str, asks a path-like object for its path, and
  // raises TypeError for anything else. It runs Python code, so the GIL must be held.
  return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

ostrelle::Lists ListsOf(const RunArguments& arguments, ostrelle::Options::Sex sex) {
  // Only None counts as not given: an empty text for lists is still a folder asked for, and
  // conflicts with set.
  if (!arguments.lists.is_none() && !arguments.set.is_none()) {
    BadValue("lists and set cannot both be given: each names the lists to read");
  }
  if (!arguments.set.is_none()) {
    const std::string name = py::str(arguments.set);
    // `name` is a C++ copy by now, so loading needs no Python object. The GIL is taken back when
    // `unlocked` goes out of scope, also when loading throws, so the exception is translated with
    // the GIL held.
    py::gil_scoped_release unlocked;
    return ostrelle::Lists::FromSet(name, sex);
  }
  if (!arguments.lists.is_none()) {
    const std::string folder = PathBytes(arguments.lists);
    py::gil_scoped_release unlocked;
    return ostrelle::Lists::FromFolder(folder, sex);
  }
  py::gil_scoped_release unlocked;
  return ostrelle::Lists::Default(sex);
}

// A seed as Python shows it: the float its shortest text says, so that
// repr() gives a text --seed reads back as the same seed.
py::float_ SeedObject(float seed) { return py::float_(std::stod(ostrelle::ShortestSeedText(seed))); }

// Python's strings of names given as text, one a line.
py::list NamesOfText(std::string_view text) {
  // Every line of `text`, the last included, must end in '\n', as NextText gives them; the loop
  // depends on finding one. "Jo Li\nAn Wu\n" yields 'Jo Li' and 'An Wu', and an empty text an
  // empty list. Call with the GIL held.
  py::list names;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The result is a new reference, which reinterpret_steal takes over below so that it is not
    // leaked. Bytes that are not UTF-8 return null with UnicodeDecodeError set, and
    // error_already_set carries that on to the caller.
    PyObject* name = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(end), "strict");
    if (name == nullptr) throw py::error_already_set();
    names.append(py::reinterpret_steal<py::object>(name));
    text.remove_prefix(end + 1);
  }
  return names;
}

// iter_names()'s iterator: the run's names a block at a time.
class NameBlocks {
 public:
  // `block_size` must be at least 1, which iter_names checks: NextText(0) gives an empty text, and
  // Next would take that for the end of the run.
  NameBlocks(ostrelle::Generator generator, size_t block_size)
      : generator_(std::move(generator)), block_size_(block_size) {}

  // Gives the next list, with the GIL released just for the drawing. A run of 5 names with blocks
  // of 2 gives lists of 2, 2 and 1 names, then StopIteration.
  py::list Next() {
    std::string_view text;
    {
      py::gil_scoped_release unlocked;
      // The view points into the generator's own buffer, which its next NextText call overwrites,
      // so the names are copied into Python strings before this method returns.
      text = generator_.NextText(block_size_);
    }
    if (text.empty()) throw py::stop_iteration();
    return NamesOfText(text);
  }
  float seed() const { return generator_.seed(); }
  int64_t remaining() const { return generator_.remaining(); }

 private:
  ostrelle::Generator generator_;
  size_t block_size_;
};

// The options are checked before the lists are loaded, so a bad argument costs no file reading,
// and options.sex decides which first names are loaded. `lists` may go when this returns, because
// the Generator shares ownership of the loaded tables.
ostrelle::Generator GeneratorOf(const py::handle& count, const RunArguments& arguments) {
  const ostrelle::Options options = OptionsOf(count, arguments);
  const ostrelle::Lists lists = ListsOf(arguments, options.sex);
  // Building the Generator is done unlocked too: for a unique run it starts the writer's thread,
  // or writes the whole run on the spot when no thread can be had.
  py::gil_scoped_release unlocked;
  return ostrelle::Generator(lists, options);
}

// A call's arguments: its own positional ones, then keyword-only ones, its
// own first.
template <typename... Positional, typename... Own>
auto RunKeywords(std::tuple<Positional...> positional, Own... own) {
  // pybind11 binds arguments by position, so this order must match the parameters of each lambda
  // passed to module.def: positional ones, the call's own, then lists, set, sex, unique, case,
  // seed, part. kw_only is a marker with no parameter of its own.
  return std::tuple_cat(positional, std::make_tuple(py::kw_only(), own..., py::arg("lists") = py::none(),
                         py::arg("set") = py::none(), py::arg("sex") = "male",
                         py::arg("unique") = false, py::arg("case") = "as-is",
                         py::arg("seed") = py::none(), py::arg("part") = py::none()));
}

// Writes one run to `path` and returns its seed. Everything that needs Python, the path's bytes
// included, is done before the GIL is released.
py::float_ Write(const py::object& path, const py::object& count,
                 const ostrelle::WriteOptions& how, const RunArguments& arguments) {
  const ostrelle::Options options = OptionsOf(count, arguments);
  const ostrelle::Lists lists = ListsOf(arguments, options.sex);
  const std::string target = PathBytes(path);
  {
    py::gil_scoped_release unlocked;
    ostrelle::WriteNames(lists, options, how, target);
  }
  // OptionsOf has set the seed, so it can be read without a test. SeedObject goes through the
  // shortest text, so a seed of 0.1 comes back as 0.1 and not as the widened float
  // 0.10000000149011612.
  return SeedObject(*options.seed);
}

// A raw string, shown by help(ostrelle) just as it is laid out here. The defaults it names are set
// elsewhere, many of them in RunKeywords, and have to be changed in both places.
constexpr const char kModuleHelp[] =
    R"(Random, realistic full names from weighted name lists: the names ostrelle-cli
writes, as Python strings or straight to a file.

  ostrelle.names(count, **options)               a list of "First Last" names
  ostrelle.iter_names(count, block_size=65536, **options)
                                                 the same names, a list a block
  ostrelle.write(path, count, format="txt", encoding=None, line_end=None, **options)
                                                 the CLI's file, byte for byte
  ostrelle.new_seed()                            a seed to record and pass

Options (keyword arguments, each as ostrelle-cli's option of the same name):
  lists=DIR        the folder holding LASTNAMES.TXT and FIRSTNAMES.TXT; default
                   the current folder when it holds the lists, else the set us
  set=NAME         the lists of a name set that comes with the library (us,
                   gb, se and more; ostrelle-cli --help names them all)
  sex=SEX          male (default), female (first names from
                   FEMALEFIRSTNAMES.TXT), or any (a woman's or a man's name
                   with equal chance each name)
  unique=True      no full name twice; the count may not exceed what the lists
                   can give
  case=CASE        as-is (the lists' text, default), title ("James McDonald"),
                   upper
  seed=SECONDS     replay a run: the same seed, lists and options give the same
                   names in every release; default new_seed()
  part="I/N"       only part I of the run cut into N parts of consecutive names;
                   the N parts joined in order are the whole run (needs seed)
  format=FORMAT    write() only: txt ("first last" lines, default), csv
                   (first,last), json (an array) or jsonl (JSON Lines: an
                   object a line)
  encoding=ENC     write() only: utf-8 (default) or windows-1252 (the lists'
                   own bytes, as the Windows program writes them); json and
                   jsonl are always UTF-8
  line_end=END     write() only: lf (default on Linux and other POSIX
                   systems) or crlf (default on Windows)

Errors: a list that cannot be read or holds no names raises OSError naming the
file and its folder, also as its .file and .folder (the CLI's exit code 1);
an option no run can have (an unknown sex, a unique count the lists cannot
give, a count out of range) raises ValueError (exit code 2); output that
cannot be written, or that would overwrite a list, raises OSError (exit code
3), and a file it was to replace keeps its former bytes.
)";

}  // namespace

PYBIND11_MODULE(ostrelle, module) {
  module.doc() = kModuleHelp;
  module.attr("__version__") = ostrelle::LibraryVersion();

  // Rethrowing is how the exception's type is recovered. One that matches no catch here leaves the
  // lambda and goes on to pybind11's other translators, which turn std::bad_alloc into
  // MemoryError, for example.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const ostrelle::ListError& error) {
      // OSError's own filename would change its text; the file and the
      // folder are attributes of their own.
      py::object raised = py::module_::import("builtins").attr("OSError")(error.what());
      // Set on the instance before it is raised, so an except clause finds both. `file` is empty
      // when no default lists were found, as no single file is to blame then.
      raised.attr("file") = error.file();
      raised.attr("folder") = error.folder();
      PyErr_SetObject(PyExc_OSError, raised.ptr());
    } catch (const ostrelle::ArgumentError& error) {
      PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const ostrelle::WriteError& error) {
      PyErr_SetString(PyExc_OSError, error.what());
    }
  });

  // No constructor is bound, so Python code gets one only from iter_names(). __iter__ gives back
  // the same object, not a fresh start: a second loop goes on where the first stopped.
  py::class_<NameBlocks>(module, "NameBlocks",
                         "The names of one run, a list of at most block_size names at a time, "
                         "as iter_names() gives them.")
      .def("__iter__", [](NameBlocks& blocks) -> NameBlocks& { return blocks; })
      .def("__next__", &NameBlocks::Next)
      .def_property_readonly(
          "seed", [](const NameBlocks& blocks) { return SeedObject(blocks.seed()); },
          "The run's seed, to record and pass as seed= to replay it.")
      .def_property_readonly("remaining", &NameBlocks::remaining,
                             "The names of the run not yet given.");

  // Gathers the shared keywords in RunKeywords' order. It captures nothing, and the bound
  // functions hold it by copy because they outlive this initialization.
  const auto arguments_of = [](py::object lists, py::object set, std::string sex, bool unique,
                               std::string name_case, py::object seed, py::object part) {
    RunArguments arguments;
    arguments.lists = std::move(lists);
    arguments.set = std::move(set);
    arguments.sex = std::move(sex);
    arguments.unique = unique;
    arguments.name_case = std::move(name_case);
    arguments.seed = std::move(seed);
    arguments.part = std::move(part);
    return arguments;
  };

  // module.def takes each argument description as a parameter of its own, so std::apply spreads
  // the tuple from RunKeywords into `keywords`. The outer lambda runs at once, which makes its
  // capture by reference sound.
  std::apply(
      [&](auto... keywords) {
        module.def(
            "names",
            [arguments_of](const py::object& count, py::object lists, py::object set,
                           std::string sex, bool unique, std::string name_case, py::object seed,
                           py::object part) {
              ostrelle::Generator generator =
                  GeneratorOf(count, arguments_of(std::move(lists), std::move(set),
                                                  std::move(sex), unique, std::move(name_case),
                                                  std::move(seed), std::move(part)));
              std::string_view text;
              {
                py::gil_scoped_release unlocked;
                // Asking for all that remains gives the whole run, or the whole part, in one text.
                // `generator` owns that text and has to stay alive until NamesOfText has copied
                // it.
                text = generator.NextText(static_cast<size_t>(generator.remaining()));
              }
              return NamesOfText(text);
            },
            keywords...,
            R"(names(count, *, lists=None, set=None, sex="male", unique=False, case="as-is", seed=None, part=None) -> list[str]

The run's names as "First Last" strings, the names ostrelle-cli writes for the
same seed, lists and options (the lists' bytes read as UTF-8, or as
Windows-1252 where they are not). See help(ostrelle) for the options.

  >>> ostrelle.names(3, set="us", seed=1)
  ['Phillip Fritz', 'Travis King', 'Kevin Bowers']
)");
      },
      RunKeywords(std::make_tuple(py::arg("count"))));

  std::apply(
      [&](auto... keywords) {
        module.def(
            "iter_names",
            [arguments_of](const py::object& count, const py::object& block_size,
                           py::object lists, py::object set, std::string sex, bool unique,
                           std::string name_case, py::object seed, py::object part) {
              // Checked before the count and the other options, so a bad block size is reported
              // first. Zero is refused, and the upper end is 2^30 = 1073741824 names.
              const int64_t block =
                  WholeNumber(block_size, "block_size", 1, int64_t{1} << 30);
              // The NameBlocks is moved into the Python object, which then owns the generator and,
              // for a unique run, its writer; dropping the iterator early stops that writer.
              return NameBlocks(GeneratorOf(count, arguments_of(std::move(lists), std::move(set),
                                                                std::move(sex), unique,
                                                                std::move(name_case),
                                                                std::move(seed), std::move(part))),
                                static_cast<size_t>(block));
            },
            keywords...,
            R"(iter_names(count, *, block_size=65536, lists=None, set=None, sex="male", unique=False, case="as-is", seed=None, part=None) -> NameBlocks

The same names as names() with the same arguments, as lists of at most
block_size names, one after another; joined, they are names()'s list. Memory
stays the same however large the count, so a run may be longer than memory
holds. The iterator's .seed is the run's seed.

  >>> for block in ostrelle.iter_names(10**9, set="us", seed=7):
  ...     database.insert_many(block)
)");
      },
      RunKeywords(std::make_tuple(py::arg("count")), py::arg("block_size") = kDefaultBlockSize));

  std::apply(
      [&](auto... keywords) {
        module.def(
            "write",
            [arguments_of](const py::object& path, const py::object& count,
                           const std::string& format, const py::object& encoding,
                           const py::object& line_end, py::object lists, py::object set,
                           std::string sex, bool unique, std::string name_case, py::object seed,
                           py::object part) {
              // The format, encoding and line end are translated before Write's body starts, so a
              // wrong one is refused before a list is read or the output touched.
              return Write(path, count, WriteOptionsOf(format, encoding, line_end),
                           arguments_of(std::move(lists), std::move(set), std::move(sex), unique,
                                        std::move(name_case), std::move(seed), std::move(part)));
            },
            keywords...,
            R"(write(path, count, *, format="txt", encoding=None, line_end=None, lists=None, set=None, sex="male", unique=False, case="as-is", seed=None, part=None) -> float

Writes the run's names to path in format ("txt", "csv", "json" or "jsonl"),
encoding ("utf-8" or "windows-1252"; default UTF-8) and line_end ("lf" or
"crlf"; default the system's): exactly the bytes ostrelle-cli --output path
writes with the same options. An existing
file is replaced only once every byte is written; when anything fails it
keeps its former bytes and OSError says why. Returns the run's seed.

  >>> seed = ostrelle.write("people.csv", 10**6, format="csv", set="us")
)");
      },
      RunKeywords(std::make_tuple(py::arg("path"), py::arg("count")), py::arg("format") = "txt",
                  py::arg("encoding") = py::none(), py::arg("line_end") = py::none()));

  // The seed goes through SeedObject like those write() and .seed give, so that passing it back as
  // seed= reads as the same float.
  module.def(
      "new_seed", [] { return SeedObject(ostrelle::NewSeed()); },
      R"(new_seed() -> float

A seed from the system's randomness, as ostrelle-cli picks one without
--seed. Record it and pass it as seed= to make the same names again;
seed=None uses a new one each call.)");
}
