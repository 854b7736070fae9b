// The command examples of the README and of docs/, read from the documents' own code blocks
// and run in the documents' order, as an office would type them: the README's own company
// from `init` and its files, the demo's examples on the demo. A command that exits with a
// failure or prints one fails the test, naming the document, its line and what it printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace document_examples_test {

// A command of a document's code block: where it is written, and on which database.
struct Example {
    std::string document;  // its path under the source tree
    int line = 0;
    std::string command;
    bool demo = false;  // a block marked `demo`: it runs where the demo was made
    int block = 0;      // the line of its block's fence
};

// The commands of a document's code blocks. A block's command lines are those after a
// prompt (`$ `) when it shows any, otherwise those that begin with `nomina`; the rest are
// what the commands print. A block whose fence says `forma` shows the form of commands
// (their placeholders, a server's address, the desk that runs until it is stopped) and is
// not run; one whose fence says `demo` runs on the demo company.
std::vector<Example> examples_of(const std::string& document,
                                 const std::vector<std::string>& lines) {
    std::vector<Example> out;
    bool in_block = false;
    std::string marker;
    std::vector<std::pair<int, std::string>> block;
    int fence = 0;
    auto close = [&] {
        const bool prompted = std::any_of(block.begin(), block.end(),
                                          [](const auto& l) { return l.second.starts_with("$ "); });
        for (const auto& [number, text] : block) {
            std::string command;
            if (prompted) {
                if (!text.starts_with("$ ")) continue;
                command = text.substr(2);
            } else if (text.starts_with("nomina ") || text.starts_with("build/bin/nomina ")) {
                command = text;
            } else {
                continue;
            }
            if (marker != "forma")
                out.push_back({document, number, command, marker == "demo", fence});
        }
        block.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 3, "```") == 0) {
            if (in_block) {
                close();
            } else {
                marker = line.substr(start + 3);
                fence = static_cast<int>(i + 1);
            }
            in_block = !in_block;
            continue;
        }
        if (in_block) block.emplace_back(static_cast<int>(i + 1), line);
    }
    return out;
}

// The README first, then every document of docs/ in the order of their names.
std::vector<Example> every_example(const std::filesystem::path& source) {
    std::vector<std::filesystem::path> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "docs"))
        if (entry.is_regular_file() && entry.path().extension() == ".md")
            documents.push_back(entry.path());
    std::sort(documents.begin(), documents.end());
    documents.insert(documents.begin(), source / "README.md");
    std::vector<Example> out;
    for (const auto& d : documents) {
        const std::string name = std::filesystem::relative(d, source).string();
        for (Example& e : examples_of(name, testkit::read_lines(d.string())))
            out.push_back(std::move(e));
    }
    return out;
}

// What a command prints when it did not do its work, beside its exit status.
bool prints_a_failure(const std::string& out) {
    static const std::regex failure(
        "Fallas[^:\\n]*: [1-9]|[Nn]o generad[ao]|[Nn]o realizad[ao]|NO REALIZADA|registros? sin "
        "archivo");
    return std::regex_search(out, failure);
}

TEST(DocumentExamples, TheBlocksOfADocumentGiveTheirCommandsWithTheirLines) {
    const std::vector<std::string> lines = {
        "Texto con `nomina payroll` en línea, que no es un ejemplo.",
        "```",
        "nomina init --db empresa.db",
        "  --db FILE     continuation of a line, not a command",
        "nomina payroll --anio 2027 --mes 1 --periodo 1 --db empresa.db  # the first fortnight",
        "```",
        "```forma",
        "nomina init --db FILE",
        "```",
        "```demo",
        "$ nomina payslip --db demo-run/nomina.db --empleado E001",
        "nomina: printed by the command, not typed",
        "$ head -3 demo-run/nomina.txt",
        "```",
        "   ```",
        "build/bin/nomina sql --db demo-run/nomina.db \"SELECT 1\"",
        "   ```",
    };
    const std::vector<Example> found = examples_of("x.md", lines);
    ASSERT_EQ(found.size(), 5u);
    const struct {
        int line;
        const char* command;
        bool demo;
    } expected[] = {
        {3, "nomina init --db empresa.db", false},
        {5, "nomina payroll --anio 2027 --mes 1 --periodo 1 --db empresa.db  # the first fortnight",
         false},
        {11, "nomina payslip --db demo-run/nomina.db --empleado E001", true},
        {13, "head -3 demo-run/nomina.txt", true},
        {16, "build/bin/nomina sql --db demo-run/nomina.db \"SELECT 1\"", false},
    };
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].document, "x.md");
        EXPECT_EQ(found[i].line, expected[i].line);
        EXPECT_EQ(found[i].command, expected[i].command);
        EXPECT_EQ(found[i].demo, expected[i].demo) << found[i].command;
    }
    // What a command prints when it did nothing, and what it prints when it did its work.
    const struct {
        const char* out;
        bool failure;
    } outputs[] = {
        {"Líneas escritas: 18\nFallas contadas: 0\nFallas reportadas: 0 (traza: x)\n", false},
        {"Líneas escritas: 0\nFallas contadas: 1\nFallas reportadas: 1 (traza: x)\n", true},
        {"Aviso: Contabilización no generada: ninguna línea escrita\n", true},
        {"Entidad EPS037 sucursal PRINCIPAL: 1 registro sin archivo: la administradora no tiene "
         "formato de medio magnético\n",
         true},
        {"Contabilización no realizada: no se pulsó Aceptar\n", true},
        {"Fallas de la autoliquidación: 0\nFallas reportadas: 0 (traza: x)\n", false},
    };
    for (const auto& o : outputs) EXPECT_EQ(prints_a_failure(o.out), o.failure) << o.out;
}

// Each example on the database it names, in a folder of the test's own that sees the source
// tree's sample files and reference lists where the documents name them; the demo's own
// database (demo-run/nomina.db, which scripts/demo makes) made before, as scripts/demo makes it.
TEST(DocumentExamples, EveryCommandOfTheReadmeAndTheDocsRunsAsWritten) {
    const std::filesystem::path source =
        std::filesystem::path(NOMINA_README).parent_path().lexically_normal();
    const std::vector<Example> examples = every_example(source);
    // The README's own company and its posting are among them.
    ASSERT_GT(examples.size(), 40u);
    const auto has = [&](const std::string& text) {
        return std::any_of(examples.begin(), examples.end(), [&](const Example& e) {
            return e.command.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("import empleados docs/import/oficina/EMP.csv --db empresa.db"));
    EXPECT_TRUE(has("post pila --anio-contable 2027"));

    testkit::TempDir dir;
    const std::filesystem::path work = dir.path();
    for (const char* shared : {"docs", "reference", "host"})
        std::filesystem::create_directory_symlink(source / shared, work / shared);
    std::filesystem::create_directories(work / "bin");
    std::filesystem::create_directories(work / "build" / "bin");
    std::filesystem::create_symlink(NOMINA_BIN, work / "bin" / "nomina");
    std::filesystem::create_symlink(NOMINA_BIN, work / "build" / "bin" / "nomina");
    std::filesystem::create_directories(work / "demo-run");
    const std::string path = "PATH=" + testkit::shell_word((work / "bin").string()) + ":\"$PATH\"";
    auto run = [&](const std::filesystem::path& folder, const std::string& command) {
        return testkit::run_command("cd " + testkit::shell_word(folder.string()) + " && " + path +
                                    " sh -c " + testkit::shell_word(command));
    };
    for (const char* step :
         {"nomina init --db demo-run/nomina.db", "nomina demo --db demo-run/nomina.db"}) {
        const testkit::CommandResult r = run(work, step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    // A block's `cd` holds for the lines after it in the same block.
    std::string document;
    int block = 0;
    std::filesystem::path folder = work;
    for (const Example& e : examples) {
        if (e.document != document || e.block != block) {
            document = e.document;
            block = e.block;
            folder = work;
        }
        if (e.command.starts_with("cd ")) {
            folder = (folder / e.command.substr(3)).lexically_normal();
            EXPECT_TRUE(std::filesystem::is_directory(folder))
                << e.document << ":" << e.line << ": " << e.command;
            continue;
        }
        // The demo's databases are named by the blocks marked for it alone.
        const bool names_the_demo = e.command.find("demo-run/") != std::string::npos ||
                                    e.command.find("demo.db") != std::string::npos;
        EXPECT_TRUE(!names_the_demo || e.demo)
            << e.document << ":" << e.line
            << ": the demo's database in a block not marked demo: " << e.command;
        const testkit::CommandResult r = run(folder, e.command);
        EXPECT_TRUE(r.status == 0 && !prints_a_failure(r.out))
            << e.document << ":" << e.line << (e.demo ? " (demo)" : "") << ": " << e.command
            << "\nexit status " << r.status << "\n"
            << r.out;
    }
}

}  // namespace document_examples_test
