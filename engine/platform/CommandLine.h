// CommandLine: the `wavegate` options as a table of rows (name, value, help, how to apply it), so a
// module adds an option by adding a row, and usage text and errors come from the same table.
//
// To add an option: give LaunchOptions a field, then either add a row in CommandLine's constructor
// (CommandLine.cpp, keep the table sorted as it prints) or call `add()` before `parse()`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"

namespace wg {

class CommandLine {
public:
    // Returns an empty string when the value was taken, else why not (without the option name).
    using Apply = std::function<std::string(LaunchOptions& options, const std::string& value)>;

    struct Option {
        std::string name;       // "--seed"
        std::string valueName;  // "N"; empty for a flag, which then gets "" as its value
        std::string help;
        Apply apply;
    };

    struct Result {
        LaunchOptions options;
        std::string error;  // one line; empty on success
        bool ok() const { return error.empty(); }
    };

    CommandLine();

    void add(Option option);
    const std::vector<Option>& options() const { return options_; }

    // `args` excludes the program name.
    Result parse(const std::vector<std::string>& args) const;
    std::string usage(const std::string& program = "wavegate") const;

private:
    const Option* findOption(const std::string& name) const;

    std::vector<Option> options_;
};

}  // namespace wg
