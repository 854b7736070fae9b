// The help's first paragraph says what the program does today: every stage of the month the
// help lists commands under is named in it, and it claims nothing is missing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace {

TEST(HelpParagraph, NamesEveryStageTheHelpListsCommandsUnder) {
    const testkit::CommandResult help = testkit::run_command(std::string(NOMINA_BIN) + " --help");
    ASSERT_EQ(help.status, 0) << help.out;
    const std::size_t end = help.out.find("Trabaja en lote");
    ASSERT_NE(end, std::string::npos) << help.out;
    // The paragraph as words, whatever the width it was wrapped to.
    std::string paragraph;
    for (char c : help.out.substr(0, end)) {
        if (c == '\n' || c == ' ') {
            if (!paragraph.empty() && paragraph.back() != ' ') paragraph += ' ';
        } else {
            paragraph += c;
        }
    }
    const std::string rest = help.out.substr(end);
    // The headings of the month's stages, as the help groups its commands.
    for (const std::string heading :
         {"Nómina", "Liquidación definitiva", "Autoliquidación", "Planilla integrada",
          "Contabilidad", "Tesorería", "Documentos", "Administración"}) {
        // A stage with commands has its heading among the help's groups.
        if (rest.find("\n" + heading + ":") == std::string::npos) continue;
        // Named in the paragraph, as a word of a sentence.
        const std::string word = static_cast<char>(std::tolower(heading[0])) + heading.substr(1);
        EXPECT_NE(paragraph.find(word), std::string::npos) << heading << "\n" << paragraph;
    }
    EXPECT_EQ(paragraph.find("aún no"), std::string::npos) << paragraph;
    EXPECT_EQ(paragraph.find("no calcula"), std::string::npos) << paragraph;
}

}  // namespace

namespace {

// A command's help shows one Spanish spelling of each option; the older English spellings
// still work, out of the help.
TEST(HelpParagraph, CommandsShowTheSpanishSpellingAndKeepTheOldOneHidden) {
    const struct {
        const char* command;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"settlement",
         {"--empleado", "--fecha", "--encabezado", "--concepto", "--aplazadas", "--aprobar",
          "--desaprobar"},
         {"--employee", "--date", "--header", "--concept", "--postponed"}},
        {"rights",
         {"--otorgar", "--retirar", "--adicionar", "--modificar", "--borrar", "--solo-consulta",
          "--rol", "--revocar-rol", "--roles"},
         {"--grant", "--revoke", "--add", "--change", "--delete", "--view-only"}},
    };
    for (const auto& c : cases) {
        const testkit::CommandResult help =
            testkit::run_command(std::string(NOMINA_BIN) + " help " + c.command);
        ASSERT_EQ(help.status, 0) << help.out;
        for (const std::string& o : c.shown)
            EXPECT_NE(help.out.find(o + " "), std::string::npos) << c.command << " " << o;
        for (const std::string& o : c.hidden)
            EXPECT_EQ(help.out.find(o + " "), std::string::npos) << c.command << " " << o;
    }
}

}  // namespace
