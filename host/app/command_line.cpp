#include "command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "io/docfile.h"
#include "io/output_file.h"
#include "usage.h"

namespace mkh {
namespace {

// CLI11's help is the usage table's text, so that --help and the manual page
// say what the table says.
class TableFormatter : public CLI::FormatterBase {
 public:
  explicit TableFormatter(std::string text) : text_(std::move(text)) {}
  std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override { return text_; }

 private:
  std::string text_;
};

// A value an option's reader refused, thrown from its CLI11 callback.
struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "--name" as written, without "=value".
std::string OptionWord(const std::string& word) { return word.substr(0, word.find('=')); }

// A word CLI11 left over that was meant as an option: "-x" or "--x", not "-"
// or a negative number.
bool LooksLikeOption(const std::string& word) {
  return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9') && word[1] != '.';
}

}  // namespace

CommandLine::CommandLine(const std::string& name, const std::string& help)
    : app_(std::make_unique<CLI::App>()), name_(name) {
  app_->name("mkhost" + (name.empty() ? "" : " " + name));
  app_->formatter(std::make_shared<TableFormatter>(help));
  // Help is answered where it is met, before any value is read, so that
  // `mkhost render x.json --width oops --help` still helps.
  app_->set_help_flag();
  app_->add_flag_callback("-h,--help", [] { throw CLI::CallForHelp(); })->trigger_on_parse();
}

CommandLine::CommandLine(const std::string& command) : CommandLine(command, CommandHelpText(*FindCommand(command))) {
  app_->description(FindCommand(command)->summary);
}

CommandLine CommandLine::Top() {
  CommandLine top("", HelpText());
  top.top_ = true;
  top.app_->set_version_flag("--version", VersionText());
  return top;
}

CLI::Option* CommandLine::Operand(const std::string& name, std::string* target, bool required) {
  CLI::Option* o = app_->add_option(name, *target);
  if (required) o->required();
  return o;
}

CLI::Option* CommandLine::Flag(const std::string& names, bool* target) { return app_->add_flag(names, *target); }

CLI::Option* CommandLine::Output(const std::string& value, std::string* target) {
  CLI::Option* o = app_->add_option("-o", *target)->type_name(value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  needs_.emplace_back("-o", "a file, or - for standard output");
  return o;
}

CLI::Option* CommandLine::Values(const std::string& names, int count, const std::string& needs,
                                 std::function<bool(const std::vector<std::string>&)> read) {
  // CLI11 gathers the values of every time the option was given; the last `count` count.
  auto name = std::make_shared<std::string>();
  CLI::Option* o = app_->add_option(names, [name, count, needs, read](const CLI::results_t& values) {
    if (values.empty() || values.size() % size_t(count) != 0) throw BadValue(*name + " needs " + needs);
    const std::vector<std::string> last(values.end() - count, values.end());
    if (!read(last)) throw BadValue(*name + " needs " + needs);
    return true;
  });
  *name = o->get_name();
  o->type_size(count)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  if (count > 1) o->delimiter(',');
  needs_.emplace_back(*name, needs);
  return o;
}

CLI::Option* CommandLine::Repeated(const std::string& names, const std::string& value,
                                   std::vector<std::string>* target) {
  CLI::Option* o = app_->add_option(names, *target)->type_name(value)->allow_extra_args(false)->take_all();
  needs_.emplace_back(o->get_name(), value);
  return o;
}

bool CommandLine::Parse(int argc, char** argv, int first, int* status) {
  // CLI11 takes the words last first.
  std::vector<std::string> words(argv + first, argv + argc);
  std::reverse(words.begin(), words.end());
  std::string why;
  try {
    app_->parse(words);
    return true;
  } catch (const CLI::CallForHelp&) {
    std::fputs(app_->help().c_str(), stdout);
    *status = kExitOk;
    return false;
  } catch (const CLI::CallForVersion& e) {
    std::fputs(e.what(), stdout);
    *status = kExitOk;
    return false;
  } catch (const CLI::ArgumentMismatch& e) {
    // "NAME: ..." when the option's values ran out.
    why = e.what();
    const std::string name = why.substr(0, why.find(':'));
    for (const auto& [option, needs] : needs_)
      if (option == name) why = name + " needs " + needs;
  } catch (const CLI::RequiredError& e) {
    why = e.what();
    for (const CLI::Option* o : app_->get_options())
      if (o->get_required() && o->count() == 0) {
        const std::string value = o->get_positional() ? "" : o->get_type_name();
        why = o->get_name() + (value.empty() ? "" : " " + value) + " is needed";
        break;
      }
  } catch (const CLI::ParseError& e) {
    why = e.what();
  } catch (const BadValue& e) {
    why = e.what();
  }
  // A word the command does not know says more than what went wrong after it;
  // mkhost's own first word that is no option is an unknown command.
  std::vector<std::string> left = app_->remaining(false);
  // CLI11 keeps a -- that came after the last operand; what follows it is an
  // operand, whatever it looks like.
  const size_t dash = size_t(std::find(left.begin(), left.end(), "--") - left.begin());
  if (dash < left.size()) left.erase(left.begin() + long(dash));
  const auto options = left.begin() + long(std::min(dash, left.size()));
  if (top_ && !left.empty() && !LooksLikeOption(left.front())) {
    *status = UnknownCommand(left.front());
    return false;
  }
  const auto option = std::find_if(left.begin(), options, LooksLikeOption);
  if (option != options) why = Unknown("option", OptionWord(*option), OptionNames());
  else if (!left.empty()) why = "unexpected operand \"" + left.front() + "\"";
  *status = UsageError(why);
  return false;
}

std::vector<std::string> CommandLine::OptionNames() const {
  std::vector<std::string> names;
  for (const CLI::Option* o : app_->get_options()) {
    for (const std::string& s : o->get_snames()) names.push_back("-" + s);
    for (const std::string& l : o->get_lnames()) names.push_back("--" + l);
  }
  return names;
}

int CommandLine::UsageError(const std::string& why) const {
  return mkh::UsageError(name_.empty() ? why : name_ + ": " + why);
}

bool ReadNumber(const std::string& text, double* out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool CheckHandlesWanted(bool option) {
  const char* env = std::getenv("MKHOST_CHECK_HANDLES");
  return option || (env && std::string(env) == "1");
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return kExitRefused;
}

bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error) {
  if (path != "-") return WriteOutputFile(path, bytes, error);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
    return *error = "cannot write to standard output", false;
  return true;
}

bool SaveOutput(const Document& doc, const std::string& path, std::string* error) {
  if (path != "-") return SaveDocument(doc, path, error);
  std::string text, why;
  if (!SavedText(doc, &text, &why)) return *error = "cannot save the document: " + why, false;
  return WriteOutput(path, text, error);
}

}  // namespace mkh
