// docs/standard-configuration.md against what `nomina init` writes: every concept with its
// class, policies, state, groupings and posting rules, the law's dated surcharges, the
// incapacity, absence and contract types, the retirement reasons, the loan classes, the
// services and risk classes, the self-assessment's novelty codes, the contributor types, the
// structures, the payroll and identity document types and the groupings, row by row; a concept or a
// row of any of them that the document and a fresh database do not share fails, and so does a
// concept whose document says nothing of what it pays.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/reference/document.h"
#include "setup/reference/reference.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

// The tables of the document by the heading of their section: each row's cells, trimmed.
using Table = std::vector<std::vector<std::string>>;

std::map<std::string, std::vector<Table>> document_tables() {
    const std::string readme = NOMINA_README;
    const std::vector<std::string> lines = testkit::read_lines(readme.substr(0, readme.rfind('/')) +
                                                               "/docs/standard-configuration.md");
    std::map<std::string, std::vector<Table>> out;
    std::string section;
    bool in_table = false;
    for (const std::string& line : lines) {
        if (line.rfind("## ", 0) == 0) {
            section = line.substr(3);
            in_table = false;
            continue;
        }
        if (line.rfind("|", 0) != 0) {
            in_table = false;
            continue;
        }
        if (!in_table) {
            out[section].emplace_back();
            in_table = true;
            continue;  // the header
        }
        if (line.rfind("|---", 0) == 0) continue;
        std::vector<std::string> cells;
        std::size_t at = 1;
        while (at < line.size()) {
            const std::size_t bar = line.find(" |", at);
            if (bar == std::string::npos) break;
            cells.push_back(rt::trim(line.substr(at, bar - at)));
            at = bar + 2;
        }
        out[section].back().push_back(cells);
    }
    return out;
}

class StandardConfiguration : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = dir_.file("init.db");
        ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"init"}, dir_.file("trace.txt")))
            << rt::driver_message();
        ASSERT_TRUE(c_.open(db_)) << rt::driver_message();
    }
    // The rows of a statement, each its cells.
    Table rows(const std::string& sql, std::size_t columns) {
        std::string format;
        for (std::size_t i = 0; i < columns; ++i) format += (i ? "\x1f" : "") + std::string("{}");
        const std::string joined = testkit::query_joined(sql, format, "\x1e", c_);
        Table out;
        if (joined.empty()) return out;
        std::size_t at = 0;
        while (at <= joined.size()) {
            const std::size_t end = std::min(joined.find('\x1e', at), joined.size());
            std::vector<std::string> cells;
            const std::string row = joined.substr(at, end - at);
            std::size_t from = 0;
            while (true) {
                const std::size_t sep = row.find('\x1f', from);
                cells.push_back(rt::clip(row.substr(from, sep - from)));
                if (sep == std::string::npos) break;
                from = sep + 1;
            }
            out.push_back(cells);
            at = end + 1;
        }
        return out;
    }
    std::string variable(const std::string& code, const std::string& name) {
        return rt::upper(rt::clip(testkit::query_value(
            "SELECT DATO FROM CVR WHERE CONCEPTO = '" + code +
                "' AND RELACION = 'NO' AND ARGUMENTO = 'NO' AND VARIABLE_ = '" + name + "'",
            c_)));
    }
    // A concept's row as the document writes it, the column of what it pays left blank.
    std::vector<std::string> concept_row(const std::vector<std::string>& cpt) {
        const std::string& code = cpt[0];
        const std::string& pay = cpt[3];
        const std::string& settle = cpt[4];
        std::string state = "activo";
        if ((variable(code, "MnjSoloPag") == "S" && variable(code, "SoloPag") != "S") ||
            variable(code, "Ldf:Liquida") == "N") {
            state = "apagado";
        } else if (pay.empty() && settle.empty()) {
            state = "código";
        } else if (variable(code, "SoloNVN") == "S") {
            state = "con novedad";
        }
        std::string groupings;
        for (const auto& g : rows("SELECT AGRUPACION, SIGNO FROM CAD WHERE CONCEPTO = '" + code +
                                      "' ORDER BY AGRUPACION",
                                  2)) {
            groupings += (groupings.empty() ? "" : ", ") + g[0] + (g[1] == "+" ? "" : "-");
        }
        std::string accounts;
        for (const auto& v : rows("SELECT DISTINCT COMPROBANTE FROM CCU WHERE CONCEPTO = '" + code +
                                      "' ORDER BY COMPROBANTE",
                                  1)) {
            std::string rules;
            for (const auto& r :
                 rows("SELECT TIPO, CUENTA FROM CCU WHERE CONCEPTO = '" + code +
                          "' AND COMPROBANTE = '" + v[0] + "' ORDER BY TIPO DESC, CUENTA",
                      2)) {
                rules += (rules.empty() ? "" : ", ") + r[0] + " " + r[1];
            }
            accounts += (accounts.empty() ? "" : "; ") + v[0] + ": " + rules;
        }
        return {code,
                cpt[1],
                cpt[2] == "1" ? "devengo" : "deducción",
                (pay.empty() ? "—" : pay) + " / " + (settle.empty() ? "—" : settle),
                state,
                "",
                groupings.empty() ? "—" : groupings,
                accounts.empty() ? "—" : accounts};
    }

    testkit::TempDir dir_;
    std::string db_;
    rt::Connection c_;
};

// Each table of a section against the rows the database gives, in order.
void same_rows(const Table& document, const Table& database, const std::string& what,
               std::size_t free_column = 99) {
    SCOPED_TRACE(what);
    EXPECT_EQ(document.size(), database.size());
    for (std::size_t i = 0; i < document.size() && i < database.size(); ++i) {
        std::vector<std::string> doc = document[i];
        if (free_column < doc.size()) {
            EXPECT_FALSE(doc[free_column].empty()) << "nothing says what " << doc[0] << " pays";
            doc[free_column].clear();
        }
        EXPECT_EQ(doc, database[i]);
    }
}

TEST_F(StandardConfiguration, ThisDocumentListsWhatInitWrites) {
    const auto tables = document_tables();
    auto table = [&](const std::string& section, std::size_t n) -> Table {
        const auto it = tables.find(section);
        if (it == tables.end() || it->second.size() <= n) {
            ADD_FAILURE() << "no table " << n << " in the section " << section;
            return {};
        }
        return it->second[n];
    };
    Table concepts;
    for (const auto& cpt :
         rows("SELECT CONCEPTO, DESCRIPCION, TIPO, POL_PERIOD, POL_DEF FROM CPT ORDER BY CONCEPTO",
              5)) {
        concepts.push_back(concept_row(cpt));
    }
    ASSERT_GT(concepts.size(), 60u);
    same_rows(table("Los conceptos", 0), concepts, "los conceptos", 5);

    Table surcharges;
    for (const auto& r : rows("SELECT CLAVE, F_DESDE, VALOR, DESCRIPCION FROM RLG ORDER BY "
                              "CLAVE, F_DESDE",
                              4)) {
        const std::string day = r[1].substr(0, 4) + "-" + r[1].substr(4, 2) + "-" + r[1].substr(6);
        const std::string value = rt::num_text(rt::to_number(r[2]));
        // The withholding's figures (RTF_) are UVT but for a share and a count.
        const bool uvt = r[0].rfind("RTF_", 0) == 0 && r[0] != "RTF_PORC" && r[0] != "RTF_APV" &&
                         r[0] != "RTF_DEPP" && r[0] != "RTF_DEPN";
        surcharges.push_back({r[0], day,
                              r[0] == "INI_NOCHE"   ? value + ":00"
                              : r[0] == "HORAS_MES" ? value + " horas"
                              : r[0] == "RTF_DEPN"  ? value
                              : uvt                 ? value + " UVT"
                                                    : value + " %",
                              r[3]});
    }
    same_rows(table("Los recargos de ley (RLG)", 0), surcharges, "los recargos");

    Table incapacities;
    for (const auto& r : rows("SELECT INCAPC, DESCRIPCION, PORCENT, DIAS_EMP, CONCEPTO_EMP, "
                              "CONCEPTO FROM INC ORDER BY INCAPC",
                              6)) {
        incapacities.push_back({r[0], r[1], rt::num_text(rt::to_number(r[2])) + " %",
                                rt::num_text(rt::to_number(r[3])), r[4].empty() ? "—" : r[4],
                                r[5].empty() ? "—" : r[5]});
    }
    same_rows(table("Los tipos de incapacidad (INC)", 0), incapacities, "los tipos de incapacidad");

    Table absences;
    for (const auto& r : rows("SELECT AUSENCIA, DESCRIPCION, FORMA_PAGO, RESTA_BASICO, CONCEPTO "
                              "FROM APT ORDER BY AUSENCIA",
                              5)) {
        absences.push_back({r[0], r[1], r[2] == "S" ? "sí" : "no", r[3] == "N" ? "no" : "sí",
                            r[4].empty() ? "—" : r[4]});
    }
    same_rows(table("Los tipos de ausencia (APT)", 0), absences, "los tipos de ausencia");

    Table contracts, reasons;
    for (const auto& r :
         rows("SELECT TP_CONTR, DESCRIPCION, FIJO, OBRA FROM CTB ORDER BY TP_CONTR", 4))
        contracts.push_back({r[0], r[1], r[2] == "S" ? "sí" : "no", r[3] == "S" ? "sí" : "no"});
    // Who ended the contract and whether with a just cause: what the indemnity reads.
    for (const auto& r :
         rows("SELECT MOT_RETIRO, DESCRIPCION, TERMINA, JUSTA_CAUSA FROM MTR ORDER BY MOT_RETIRO",
              4)) {
        reasons.push_back({r[0], r[1],
                           r[2] == "E"   ? "el empleador"
                           : r[2] == "T" ? "el trabajador"
                                         : "—",
                           r[3] == "S"   ? "sí"
                           : r[3] == "N" ? "no"
                                         : "—"});
    }
    const std::string both = "Los tipos de contrato (CTB) y los motivos de retiro (MTR)";
    same_rows(table(both, 0), contracts, "los tipos de contrato");
    same_rows(table(both, 1), reasons, "los motivos de retiro");

    Table loans;
    for (const auto& r :
         rows("SELECT CLASE_PRE, DESCRIPCION, CPTO_K, CPTO_I FROM CMP ORDER BY CLASE_PRE", 4))
        loans.push_back({r[0], r[1], r[2].empty() ? "—" : r[2], r[3].empty() ? "—" : r[3]});
    same_rows(table("Las clases de préstamo (CMP)", 0), loans, "las clases de préstamo");

    // The services with their law's rates, and the risk classes with theirs, in thousandths.
    const auto rate = [](const std::string& thousandths) {
        return rt::num_text(rt::round_to(rt::to_number(thousandths) / 10, 0.0001)) + " %";
    };
    const std::string contributions =
        "Los servicios de seguridad social (SER) y las clases de riesgo (CTR)";
    Table services, classes;
    for (const auto& r :
         rows("SELECT SERVICIO, DESCRIPCION, TIPO, APORTE FROM SER ORDER BY SERVICIO", 4)) {
        services.push_back({r[0], r[1],
                            r[2] == "S"   ? "salud"
                            : r[2] == "P" ? "pensión"
                            : r[2] == "R" ? "riesgos"
                                          : r[2],
                            rate(r[3])});
    }
    same_rows(table(contributions, 0), services, "los servicios");
    for (const auto& r :
         rows("SELECT CODIGO_CT, DESCRIPCION, APORTE, CLASE_RIESGO FROM CTR ORDER BY CODIGO_CT", 4))
        classes.push_back({r[0], r[1], rate(r[2]), r[3]});
    same_rows(table(contributions, 1), classes, "las clases de riesgo");

    // The self-assessment's novelty codes with the column each takes in each service.
    Table novelties;
    for (const auto& r : rows("SELECT COD_NOVEDAD, DESCRIPCION FROM SNV ORDER BY COD_NOVEDAD", 2)) {
        std::vector<std::string> row = r;
        for (const char* service : {"SA", "PE", "RP"}) {
            const Table column = rows("SELECT COLUMNA FROM NPS WHERE COD_NOVEDAD = '" + r[0] +
                                          "' AND SERVICIO = '" + service + "'",
                                      1);
            row.push_back(column.empty()                     ? "—"
                          : rt::to_number(column[0][0]) == 0 ? "ninguna"
                                                             : column[0][0]);
        }
        novelties.push_back(row);
    }
    same_rows(table("Las novedades de la autoliquidación (SNV)", 0), novelties,
              "las novedades de la autoliquidación");

    // The contributor types and subtypes of the PILA file, with what each pays.
    const auto yes = [](const std::string& v) { return v == "S" || v == "1" ? "sí" : "no"; };
    const auto day = [](const std::string& d) {
        return d.size() == 8 ? d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6)
                             : std::string("—");
    };
    Table contributors;
    for (const auto& r :
         rows("SELECT TIPO_COTIZANTE, DESCRIPCION, COD_TIPO, COD_SUBTIPO, PENSIONADO, "
              "COT_PARAFISCALES, SALUD, PENSION, RIESGOS, CAJA, PRESTACIONES, F_DESDE, F_HASTA "
              "FROM TCOT ORDER BY TIPO_COTIZANTE",
              13)) {
        contributors.push_back({r[0], r[1], r[2], r[3], yes(r[4]), yes(r[5]),
                                r[6] == "S"   ? "compartida"
                                : r[6] == "E" ? "del empleador"
                                              : "no",
                                yes(r[7]), yes(r[8]), yes(r[9]), yes(r[10]), day(r[11]),
                                day(r[12])});
    }
    ASSERT_GT(contributors.size(), 60u);
    same_rows(table("Los tipos y subtipos de cotizante (TCOT)", 0), contributors,
              "los tipos de cotizante");

    Table structures;
    for (const auto& r : rows("SELECT INDICE, DESCRIPCION FROM TRC ORDER BY INDICE", 2))
        structures.push_back(r);
    same_rows(table("Las estructuras de la compañía (TRC)", 0), structures, "las estructuras");

    // The codes the office's files name: the payroll types and the identity documents.
    const std::string codes = "Los tipos de nómina (TNM) y los documentos de identidad (DCT)";
    Table types, documents;
    for (const auto& r :
         rows("SELECT TIPO_NOM, DESCRIPCION, DIAS_P, HRS_DIA FROM TNM ORDER BY TIPO_NOM", 4))
        types.push_back(
            {r[0], r[1], rt::num_text(rt::to_number(r[2])), rt::num_text(rt::to_number(r[3]))});
    same_rows(table(codes, 0), types, "los tipos de nómina");
    for (const auto& r :
         rows("SELECT CLASE_DOCTO, DESCRIPCION, COD_PILA FROM DCT ORDER BY CLASE_DOCTO", 3))
        documents.push_back(r);
    same_rows(table(codes, 1), documents, "los documentos de identidad");

    Table groupings;
    for (const auto& r : rows("SELECT DISTINCT AGRUPACION FROM CAD ORDER BY AGRUPACION", 1))
        groupings.push_back({r[0], ""});
    same_rows(table("Las agrupaciones de conceptos (CAD)", 0), groupings, "las agrupaciones", 1);
}

// The whole text of docs/standard-configuration.md.
std::string standard_document_text() {
    const std::string readme = NOMINA_README;
    std::ifstream in(readme.substr(0, readme.rfind('/')) + "/docs/standard-configuration.md",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The document's tables of the concepts, the surcharges, the rules' account parts, the
// incapacity, absence and contract types, the retirement reasons, the services, the risk
// classes, the payroll types, the identity documents, the payroll class's days, the one-row
// files' options and the parameters' yearly values are what the files write
// (build/bin/standard-document docs/standard-configuration.md writes them again): writing them from
// the files changes nothing; a concept the document lacks comes back with every cell but what it
// pays, a row changed or left out by hand is written back; a document without the tables is told.
TEST(StandardDocument, ItsTablesAreWhatTheFilesWrite) {
    const std::string text = standard_document_text();
    ASSERT_FALSE(text.empty());
    std::string why;
    EXPECT_EQ(reference::document_from_files(text, why), text)
        << "run build/bin/standard-document docs/standard-configuration.md";

    const std::vector<std::vector<std::string>> table = reference::concept_table();
    ASSERT_GT(table.size(), 60u);
    EXPECT_EQ(table.front(), (std::vector<std::string>{"0001", "Salario básico", "devengo",
                                                       "LQ001 / LDF06", "activo", "",
                                                       "ALIM, BASI, BSAL, EMBA, IBC, IBCP, LQOR, "
                                                       "PARA, PRES, PRIM, RFBT, RFHR, RFOR, VACA, "
                                                       "VACP",
                                                       "LIQ: D 510506, C 250505; NOM: D 510506, "
                                                       "C 250505"}));
    // The row of 0030 taken out, and 0031's groupings and rules spoiled.
    const std::size_t row_0030 = text.find("\n| 0030 |");
    const std::size_t row_0031 = text.find("\n| 0031 |");
    ASSERT_NE(row_0030, std::string::npos);
    ASSERT_NE(row_0031, std::string::npos);
    const std::size_t end_0031 = text.find('\n', row_0031 + 1);
    const std::string line_0031 = text.substr(row_0031 + 1, end_0031 - row_0031 - 1);
    const std::string pays_0031 =
        line_0031.substr(0, line_0031.rfind(" | ", line_0031.rfind(" | ") - 1));
    std::string changed =
        text.substr(0, row_0030) + "\n" + pays_0031 + " | IBC | — |" + text.substr(end_0031);
    const std::string written = reference::document_from_files(changed, why);
    EXPECT_NE(written.find("\n" + line_0031 + "\n"), std::string::npos) << written.substr(0, 9000);
    EXPECT_NE(
        written.find("\n| 0030 | Horas extras diurnas | devengo | LQ002 / LDF11 | con novedad "
                     "|  | BSAL, EMBA, HEDL, IBC, IBCP, PARA, PRES, PRIM, RFOR, SVAR | LIQ: D "
                     "510515, C 250505; NOM: D 510515, C 250505 |\n"),
        std::string::npos);

    // A surcharge's rate, an option's value and a year's value of a parameter changed by
    // hand, a row of the risk classes, one of the account parts and one of the payroll class
    // left out: written back.
    struct Edit {
        std::string row, by_hand;
    };
    const Edit edits[] = {
        {"| HED | 1991-01-01 | 25 % | Hora extra diurna |",
         "| HED | 1991-01-01 | 30 % | Hora extra |"},
        {"| 5 | Riesgo clase V | 6.96 % | 5 |", ""},
        {"| 0032 | 1 | las posiciones 1 y 2: el código contable del centro de costo (Ta) | NOM D "
         "510512 |",
         ""},
        {"| 01 | Nómina quincenal | 15 | 30 | 0 |", ""},
        {"| PSS | TOPE_SALMAX | 25 | el tope de la base de cotización, en salarios mínimos |",
         "| PSS | TOPE_SALMAX | 20 | el tope |"},
        {"| VLD | F_RET_INCL | S | si la liquidación cuenta como trabajado el día del retiro |",
         "| VLD | F_RET_INCL | N | no |"},
        {"| Autol:SLNSalud | 2026 | 0 | Porcentaje licencia no remunerada en salud |",
         "| Autol:SLNSalud | 2026 | 100 | — |"},
    };
    changed = text;
    for (const Edit& e : edits) {
        ASSERT_NE(changed.find(e.row), std::string::npos) << e.row;
        if (e.by_hand.empty())
            changed.erase(changed.find(e.row), e.row.size() + 1);
        else
            changed.replace(changed.find(e.row), e.row.size(), e.by_hand);
    }
    EXPECT_EQ(reference::document_from_files(changed, why), text);

    why.clear();
    EXPECT_EQ(reference::document_from_files("# Otro documento\n\nSin tablas.\n", why), "");
    EXPECT_EQ(why, "el documento no tiene la tabla 1 de la sección «Los conceptos»");
}

// An expense rule that goes by the line's cost centre changes its account's first two digits
// for the centre's: every such rule of the standard books, in each centre of the standard
// structure (administration 51, sales 52), posts to an account of the standard chart.
TEST_F(StandardConfiguration, EachExpenseRuleFindsItsAccountInEveryStandardCostCentre) {
    const Table centres =
        rows("SELECT CODIGO, COD_CONTABLE FROM DTX WHERE INDICE = 'Ccosto' ORDER BY CODIGO", 2);
    ASSERT_EQ(centres, (Table{{"100", "51"}, {"200", "52"}}));
    EXPECT_GT(std::stoi(testkit::query_value("SELECT COUNT(*) FROM CCU JOIN CPS ON CPS.CNSCCU = "
                                             "CCU.CNSCCU WHERE SUBSTR(CCU.CUENTA, 1, 4) = '5105'",
                                             c_)),
              9);
    EXPECT_EQ(rows("SELECT DISTINCT CCU.CONCEPTO, SUBSTR(TRIM(D.COD_CONTABLE), 1, 2) || "
                   "SUBSTR(CCU.CUENTA, 3) FROM CCU JOIN CPS ON CPS.CNSCCU = CCU.CNSCCU JOIN DTX D "
                   "ON D.INDICE = 'Ccosto' AND TRIM(D.COD_CONTABLE) <> '' WHERE NOT EXISTS "
                   "(SELECT 1 FROM PUC WHERE PUC.CUENTA = SUBSTR(TRIM(D.COD_CONTABLE), 1, 2) || "
                   "SUBSTR(CCU.CUENTA, 3)) ORDER BY 1, 2",
                   2),
              Table{});
}

// The document's table of the standard files has a row for each file init loads, each with
// what it governs, written by hand, and its source, the file's first line.
TEST(StandardDocument, EveryFileHasItsRow) {
    const std::string text = standard_document_text();
    const std::vector<std::vector<std::string>> files = reference::standard_file_table();
    ASSERT_EQ(files.size(), reference::standard_types().size());
    for (const char* type : reference::standard_types()) {
        SCOPED_TRACE(type);
        const std::string start = "\n| " + std::string(type) + ".csv | ";
        const std::size_t at = text.find(start);
        ASSERT_NE(at, std::string::npos);
        const std::string row = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        // The cells between the bars.
        std::vector<std::string> cells;
        for (std::size_t from = 2, bar; (bar = row.find(" | ", from)) != std::string::npos;
             from = bar + 3)
            cells.push_back(row.substr(from, bar - from));
        ASSERT_EQ(cells.size(), 4u) << row;
        EXPECT_FALSE(cells[3].empty()) << row;
        const std::string last = row.substr(row.rfind(" | ") + 3);
        EXPECT_NE(last, "— |") << row;
        EXPECT_GT(last.size(), 20u) << row;
    }
}

}  // namespace
