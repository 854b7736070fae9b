// Each command's help ends with an example an office can copy: the example names what the
// command requires (an import its type and its file), so the program takes its command
// line and goes on to the database, which the test does not have.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "host/tests/command_helps.h"
#include "testkit/testkit.h"

namespace {

// The example of a help: the lines after "Ejemplo:", joined.
std::string example_of(const std::string& help) {
    const std::size_t at = help.find("\nEjemplo:\n");
    if (at == std::string::npos) return {};
    std::istringstream in(help.substr(at + 10));
    std::string example;
    for (std::string line; std::getline(in, line) && !line.empty();) {
        const std::size_t text = line.find_first_not_of(' ');
        if (text == std::string::npos) break;
        example += (example.empty() ? "" : " ") + line.substr(text);
    }
    return example;
}

TEST(HelpExamples, EachCommandsExampleIsACommandLineTheProgramTakes) {
    testkit::TempDir dir;
    long checked = 0;
    for (const auto& [path, help] : every_help()) {
        // A command's kinds share its example; the command's own help shows it.
        if (path.find(' ') != std::string::npos) continue;
        SCOPED_TRACE(path);
        const std::string example = example_of(help);
        ASSERT_EQ(example.rfind("nomina " + path + " ", 0), 0u) << help;
        // Run where the example's database is not: parsed, it stops at the missing database.
        const testkit::CommandResult r =
            testkit::run_command("cd " + testkit::shell_word(dir.path()) + " && " +
                                 std::string(NOMINA_BIN) + example.substr(6) + " 2>&1");
        for (const char* refusal : {"falta la opción obligatoria", "argumentos no esperados",
                                    "opción desconocida", "valor no válido", "falta el valor"})
            EXPECT_EQ(r.out.find(refusal), std::string::npos) << example << "\n" << r.out;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
