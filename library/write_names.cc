// WriteNames: a run's bytes in a format, to a path as ostrelle-cli --output
// writes them, or to a caller's sink.

#include <exception>

#include "cli/app/lists_guard.h"
#include "cli/app/run_messages.h"
#include "cli/shaping/text_sink.h"
#include "library/api_runs.h"
#include "ostrelle/version.h"

namespace ostrelle {
namespace {

// The caller's sink as an output file. What the sink throws stops the run
// and is thrown again once the writer has let go of everything.
class SinkFile : public OutputFile {
 public:
  explicit SinkFile(Sink& sink) : sink_(sink) {}
  IoResult Write(const char* data, size_t size) override {
    IoResult result;
    try {
      sink_.Write(data, size);
      result.bytes = size;
    } catch (...) {
      thrown_ = std::current_exception();
      result.ok = false;
      result.reason = "the sink stopped the run";
    }
    return result;
  }
  IoResult Close() override { return IoResult{}; }
  void ThrowWhatTheSinkThrew() const {
    if (thrown_) std::rethrow_exception(thrown_);
  }

 private:
  Sink& sink_;
  std::exception_ptr thrown_;
};

}  // namespace

const char* LibraryVersion() { return kVersion; }

void WriteNames(const Lists& lists, const Options& options, const WriteOptions& how,
                const std::string& path) {
  const Lists::Loaded& loaded = *lists.loaded_;
  const NameRun run = RunOfOptions(loaded, options, how);
  // Names written over a list would destroy it, and the next run would
  // read the damaged list without a word.
  StringSink refusal;
  if (!OutputSparesTheLists(loaded.folder, IdentifyFile(path), "the names", path, refusal)) {
    std::string message = refusal.str();
    if (message.rfind(kMessagePrefix, 0) == 0) message.erase(0, sizeof kMessagePrefix - 1);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw WriteError(message);
  }
  WriteReport report;
  const std::unique_ptr<OutputFile> file = CreateReplacementFile(path, &report.failure);
  if (file != nullptr) report = WriteNameRunTo(*file, run, TablesOfSex(loaded, options.sex), nullptr);
  if (!report.created || !report.complete) throw WriteError(OutputFailure(report, "'" + path + "'"));
}

void WriteNames(const Lists& lists, const Options& options, const WriteOptions& how, Sink& sink) {
  const Lists::Loaded& loaded = *lists.loaded_;
  const NameRun run = RunOfOptions(loaded, options, how);
  SinkFile file(sink);
  const WriteReport report =
      WriteNameRunTo(file, run, TablesOfSex(loaded, options.sex), nullptr);
  file.ThrowWhatTheSinkThrew();
  if (!report.complete) throw WriteError(OutputFailure(report, "the sink"));
}

}  // namespace ostrelle
