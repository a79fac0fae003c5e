/*
 * Wraps CLI11 so that a whole command line comes back as one string: empty when it was taken,
 * otherwise the error. Options added here run their check in a callback during parsing, and a
 * refusal travels out as an exception that ParseArguments turns into text. The arguments are
 * prepared before the library sees them, and some of its messages are rephrased afterwards.
 */
#include "experiment/command_line.h"

#include <CLI/CLI.hpp>

namespace {

// An error raised by an option's own check, already in its final words.
struct BadValue : CLI::ParseError {
  explicit BadValue(const std::string& message)
      : CLI::ParseError("BadValue", message, CLI::ExitCodes::ValidationError) {}
};

// Null, which the lookup of an unknown name gives, counts as no flag, so callers pass the result
// in unchecked.
bool IsFlag(const CLI::Option* option) {
  return option != nullptr && option->get_items_expected_max() == 0;
}

// "--name=" with nothing after the sign gives the option an empty value;
// left alone, the library would take the next argument as the value.
std::vector<std::string> SplitEmptyValues(CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    // More than three characters leaves room for a name, as in "--n=". In "--name=a=" the part
    // before the last sign is no known option, so the argument stays whole.
    const CLI::Option* option = arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '='
                                    ? app.get_option_no_throw(arg.substr(0, arg.size() - 1))
                                    : nullptr;
    // "--out=" becomes "--out" and an empty string. A flag keeps its sign, so that the library
    // refuses it and Reworded can name it.
    if (option != nullptr && !IsFlag(option)) {
      out.push_back(arg.substr(0, arg.size() - 1));
      out.emplace_back();
    } else {
      out.push_back(arg);
    }
  }
  return out;
}

// The library's own words for a value missing at the end or a value given to
// a flag, in ours.
std::string Reworded(CLI::App& app, const std::vector<std::string>& args,
                     const CLI::ArgumentMismatch& e) {
  const std::string what = e.what();
  const size_t colon = what.find(": ");
  // A message like "--ticks: 1 required TEXT missing" becomes "--ticks needs a value".
  if (colon != std::string::npos && what.rfind("--", 0) == 0 &&
      what.find(" required ") != std::string::npos) {
    return what.substr(0, colon) + " needs a value";
  }
  // Searches the arguments as typed, so "--quiet=1" gives "--quiet takes no value"; with several
  // such flags the first is named.
  for (const std::string& arg : args) {
    const size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos &&
        IsFlag(app.get_option_no_throw(arg.substr(0, eq)))) {
      return arg.substr(0, eq) + " takes no value";
    }
  }
  return what;
}

}  // namespace

CLI::Option* AddFlag(CLI::App& app, const std::string& name, const std::string& help,
                     std::function<std::string()> take) {
  return app
      .add_flag_callback(
          name,
          [take = std::move(take)] {
            const std::string error = take();
            // The throw ends the parse at once, but options given earlier have already run their
            // take and keep what it stored.
            if (!error.empty()) throw BadValue(error);
          },
          help)
      ->disable_flag_override()
      ->trigger_on_parse();
}

CLI::Option* AddValueOption(CLI::App& app, const std::string& name, const std::string& valueName,
                            const std::string& help, TakeValue take) {
  return app
      .add_option_function<std::string>(
          name,
          [take = std::move(take)](const std::string& value) {
            const std::string error = take(value);
            if (!error.empty()) throw BadValue(error);
          },
          help)
      ->type_name(valueName)
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::string ParseArguments(CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> reversed = SplitEmptyValues(app, args);
  std::reverse(reversed.begin(), reversed.end());  // the library takes them from the back
  try {
    app.parse(reversed);
  } catch (const BadValue& e) {
    return e.what();
  } catch (const CLI::ArgumentMismatch& e) {
    return Reworded(app, args, e);
  } catch (const CLI::ExtrasError&) {
    const std::vector<std::string> extra = app.remaining();
    return (extra.empty() ? std::string("an unexpected argument")
                          : "unknown or unexpected argument '" + extra.front() + "'");
  } catch (const CLI::Error& e) {
    return e.what();
  }
  return {};
}

namespace {

class HelpLayout : public CLI::Formatter {
 public:
  explicit HelpLayout(std::string usage) : usage_(std::move(usage)) { column_width(22); }
  // The program name passed in is ignored, since the usage line stands in its place. The base
  // class's make_groups calls make_group below for the options.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string text = usage_ + "\n";
    if (!app->get_description().empty()) text += "\n" + app->get_description() + "\n";
    text += "\n" + make_groups(app, mode);
    if (!app->get_footer().empty()) text += "\n" + app->get_footer();
    return text;
  }

  std::string make_group(std::string group, bool,
                         std::vector<const CLI::Option*> options) const override {
    std::string text = group + ":\n";
    for (const CLI::Option* option : options) text += make_option(option, false);
    return text;
  }

 private:
  std::string usage_;
};

}  // namespace

void UseHelpLayout(CLI::App& app, const std::string& usage) {
  // Must run before a program adds its own --help, because CLI11 refuses a second option of the
  // same name.
  app.set_help_flag();  // each program has its own --help, a flag like the others
  app.formatter(std::make_shared<HelpLayout>(usage));
}
