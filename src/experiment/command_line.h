// The command lines of larvium and larvium-sweep are CLI11 apps built and
// parsed through these few functions, so both programs take "--name value"
// and "--name=value" alike, check each value with their own words and report
// a bad command line as one line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

// Checks and keeps an option's value: an empty result, or the error line.
using TakeValue = std::function<std::string(const std::string& value)>;

// An option that takes no value (--name=VALUE is refused); take runs each
// time it is given and returns an empty result or the error line.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, const std::string& help,
                     std::function<std::string()> take);
// An option with one value, given as "--name VALUE" or "--name=VALUE"; take
// runs at once, in the order the options are given, and again each time the
// option is repeated.
CLI::Option* AddValueOption(CLI::App& app, const std::string& name, const std::string& valueName,
                            const std::string& help, TakeValue take);

// Parses args (without the program's name); an empty result, or what is
// wrong in one line.
std::string ParseArguments(CLI::App& app, const std::vector<std::string>& args);

// --help as the programs print it: the usage line, the description, the
// options by group, then the footer.
void UseHelpLayout(CLI::App& app, const std::string& usage);
