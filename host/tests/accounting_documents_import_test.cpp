// The accounting documents an office records, by import, on both engines: the imputations of
// their items and the accounts the policies give them, a supplier's invoice and its items, the
// deferred charge it sets up with an instalment and its items, the payment order that pays it
// with its lines, and the supplier's credit note with its lines. A bad row is refused with its
// line and nothing is written; a good file is written, each after the one it names, and
// exported back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace accounting_documents_import_test {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class AccountingDocumentsImport : public OfficeCompanyTest {
  protected:
    AccountingDocumentsImport() : OfficeCompanyTest("empresa.db") {}
    testkit::CommandResult import(const std::string& type, const std::string& text) {
        const std::string file = dir_.file(type + ".csv");
        std::ofstream(file) << text;
        return nomina("import " + type + " " + file);
    }
    // The rows of a document's tables, as the office would compare them.
    std::string counts() {
        std::string out;
        for (const char* t : {"IPF", "CUTP", "FCT", "FCTI", "DFR", "DFRP", "DFRI", "CIG", "CIGD",
                              "CIGH", "NDC", "NDCH"})
            out += std::string(out.empty() ? "" : " ") + t + " " +
                   value(std::string("SELECT COUNT(*) FROM ") + t);
        return out;
    }
};

// The office's stationery supplier: its invoice of 500,000 for the year's paper, paid less
// the withholding of 2.5 % on purchases, and a note of 50,000 for a returned box.
const char* kSupplier = "IDTERCERO;NIT;RAZON_SOCIAL\n800100200;800100200;Papelería Andina\n";

struct File {
    const char* type;
    const char* heading;
    const char* good;  // the office's rows
};

const File kFiles[] = {
    {"imputaciones", "COMPANIA;IMPUTACION;DESCRIPCION;POLCONTABLE\n",
     "PRINCIPAL;170595;Papelería pagada por anticipado;DIFERIDOS\n"
     "PRINCIPAL;220505;Proveedores nacionales;PROVEEDORES\n"},
    {"cuentas-politica", "COMPANIA;POLCONTABLE;TPASIENTO;CUENTA\n",
     "PRINCIPAL;DIFERIDOS;FCTI;170595\nPRINCIPAL;PROVEEDORES;FCTI;220505\n"},
    {"facturas",
     "CNSFCT;COMPANIA;N_FACTURA;CLASE;IDTERCERO;FECHA;F_FACTURA;ANO;MES;VALOR;VR_FACTURA;VR_"
     "TOTAL\n",
     "FAC-A-77;PRINCIPAL;A-77;P;800100200;2027-01-08;2027-01-06;2027;01;500000;500000;500000\n"},
    {"partidas-factura", "CNSFCT;N_CUOTA;IMPUTACION;DB_CR;VALOR;VR_TOTAL;IDTERCERO;CCOSTO\n",
     "FAC-A-77;1;170595;DB;500000;500000;800100200;\n"
     "FAC-A-77;2;220505;CR;500000;500000;800100200;\n"},
    {"diferidos",
     "CNSDFR;COMPANIA;IDTERCERO;DESCRIPCION;CNSFCT;F_INICIAL;F_FINAL;TIPO_CAL;N_CUOTAS;VR_"
     "DIFERIDO\n",
     "DIF-PAP-2027;PRINCIPAL;800100200;Papelería 2027;FAC-A-77;2027-01-01;2027-12-31;C;12;"
     "500000\n"},
    {"cuotas-diferido",
     "CNSDFR;CNSDFRP;N_CUOTA;COMPANIA;IDTERCERO;N_DOCUMENTO;F_CONTAB;VR_CUOTA;ANO;MES\n",
     "DIF-PAP-2027;DIF-PAP-2027-01;1;PRINCIPAL;800100200;A-77;2027-01-31;41667;2027;01\n"},
    {"partidas-diferido", "CNSDFR;CNSDFRP;N_CUOTA;CPTODFR;DB_CR;VR_TOTAL;F_CONTAB;CCOSTO\n",
     "DIF-PAP-2027;DIF-PAP-2027-01;1;519530;DB;41667;2027-01-31;100\n"
     "DIF-PAP-2027;DIF-PAP-2027-01;2;170595;CR;41667;2027-01-31;\n"},
    {"ordenes-pago", "CNSCIG;COMPANIA;N_ORDEN;CLASE;FECHA;IDTERCERO;VALOR\n",
     "OP-2027-01;PRINCIPAL;0001;P;2027-01-15;800100200;487500\n"},
    {"facturas-orden", "CNSCIG;CNSFCT;N_FACTURA;FORMAPAGO;BANCO;SUCURSAL;CTA_BCO;VALOR\n",
     "OP-2027-01;FAC-A-77;A-77;TRF;07;001;0700555;487500\n"},
    {"partidas-orden",
     "CNSCIG;CNSFCT;N_FACTURA;IMPUTACION;DB_CR;VALOR;IDTERCERO;CXP_CXC;IND_RET;NTZ;BASE;TASA;"
     "CPTORETEN\n",
     "OP-2027-01;FAC-A-77;A-77;220505;CR;500000;800100200;1;;;0;0;\n"
     "OP-2027-01;FAC-A-77;A-77;236540;;12500;800100200;;1;CR;500000;2.5;COMP\n"},
    {"notas", "NDCCNS;COMPANIA;CLASE;N_NOTA;IDTERCERO;FECHA\n",
     "NC-2027-01;PRINCIPAL;P;NC-14;800100200;2027-01-20\n"},
    {"partidas-nota", "NDCCNS;N_CUOTA;IMPUTACION;DB_CR;VALOR;IDTERCERO;CCOSTO\n",
     "NC-2027-01;1;220505;DB;50000;800100200;\nNC-2027-01;2;170595;CR;50000;;\n"},
};

TEST_P(AccountingDocumentsImport, ABadRowIsRefusedWithItsLineAndTheGoodFilesAreWritten) {
    make_office_from_files();
    ASSERT_EQ(import("terceros", kSupplier).status, 0);
    const struct {
        const char* type;
        const char* row;
        const char* fault;
    } refused[] = {
        {"imputaciones", "PRINCIPAL;170595;;DIFERIDOS",
         "campo DESCRIPCION: no puede estar en blanco"},
        {"cuentas-politica", "PRINCIPAL;DIFERIDOS;MVM;170595",
         "campo TPASIENTO: 'MVM' no es un valor de TPASIENTO"},
        {"facturas", "FAC-A-77;PRINCIPAL;A-77;P;999;2027-01-08;;;;500000;0;0",
         "campo IDTERCERO: '999' no existe en PRO"},
        {"facturas", "FAC-A-77;PRINCIPAL;A-77;Q;800100200;2027-01-08;;;;500000;0;0",
         "campo CLASE: 'Q' no es un valor de CLASE"},
        {"facturas", "FAC-A-77;PRINCIPAL;A-77;P;800100200;2027-01-08;;;;-500000;0;0",
         "campo VALOR: '-500000' es negativo"},
        {"partidas-factura", "FAC-Z-1;1;170595;DB;500000;500000;;",
         "campo CNSFCT: 'FAC-Z-1' no existe en FCT"},
        {"diferidos", "DIF-1;PRINCIPAL;;Papelería;;2027-12-31;2027-01-01;C;12;500000",
         "campo F_FINAL: el diferido termina antes de empezar"},
        {"diferidos", "DIF-1;PRINCIPAL;;Papelería;;2027-01-01;2027-12-31;C;0;500000",
         "campo N_CUOTAS: un diferido se amortiza en una cuota o más"},
        {"diferidos", "DIF-1;PRINCIPAL;;Papelería;;2027-01-01;2027-12-31;X;12;500000",
         "campo TIPO_CAL: 'X' no es un valor de TIPO_CAL"},
        {"cuotas-diferido", "DIF-Z;DIF-Z-01;1;PRINCIPAL;;A-77;2027-01-31;41667;2027;01",
         "campo CNSDFR: 'DIF-Z' no existe en DFR"},
        {"partidas-diferido", "DIF-PAP-2027;DIF-PAP-2027-09;1;519530;DB;41667;2027-09-30;",
         "campo CNSDFRP: 'DIF-PAP-2027-09' no existe en DFRP"},
        {"ordenes-pago", "OP-1;PRINCIPAL;0001;P;2027-01-15;999;487500",
         "campo IDTERCERO: '999' no existe en PRO"},
        {"facturas-orden", "OP-Z;FAC-A-77;A-77;TRF;07;001;0700555;487500",
         "campo CNSCIG: 'OP-Z' no existe en CIG"},
        {"partidas-orden", "OP-Z;FAC-A-77;A-77;220505;CR;500000;;1;;;0;0;",
         "campo CNSCIG: 'OP-Z' no existe en CIG"},
        {"notas", "NC-1;PRINCIPAL;P;NC-14;999;2027-01-20",
         "campo IDTERCERO: '999' no existe en PRO"},
        {"partidas-nota", "NC-Z;1;220505;XX;50000;;", "campo DB_CR: 'XX' no es un valor de DB_CR"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.row);
        const File* f = nullptr;
        for (const File& file : kFiles)
            if (std::string(file.type) == k.type) f = &file;
        ASSERT_NE(f, nullptr);
        const testkit::CommandResult r = import(k.type, std::string(f->heading) + k.row + "\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
    }
    EXPECT_EQ(counts(),
              "IPF 0 CUTP 0 FCT 0 FCTI 0 DFR 0 DFRP 0 DFRI 0 CIG 0 CIGD 0 CIGH 0 NDC 0 NDCH 0");

    // The good files, each after the one it names; a bad row after good ones refuses the
    // whole file on its own line.
    const testkit::CommandResult mixed =
        import("partidas-factura",
               std::string(kFiles[3].heading) + kFiles[3].good + "FAC-A-77;3;220505;DB;-1;0;;\n");
    EXPECT_EQ(mixed.status, 1) << mixed.out;
    EXPECT_TRUE(has(mixed.out, "línea 4, campo VALOR: '-1' es negativo")) << mixed.out;
    for (const File& f : kFiles) {
        SCOPED_TRACE(f.type);
        const testkit::CommandResult r = import(f.type, std::string(f.heading) + f.good);
        EXPECT_EQ(r.status, 0) << r.out;
    }
    const char* written =
        "IPF 2 CUTP 2 FCT 1 FCTI 2 DFR 1 DFRP 1 DFRI 2 CIG 1 CIGD 1 CIGH 2 NDC 1 NDCH 2";
    EXPECT_EQ(counts(), written);
    // An instalment is one of its charge's twelve, dated within its year.
    const struct {
        const char* row;
        const char* fault;
    } outside[] = {
        {"DIF-PAP-2027;DIF-PAP-2027-13;13;PRINCIPAL;;A-77;2027-12-31;41667;2027;12",
         "campo N_CUOTA: la cuota 13 no es de un diferido de 12 cuotas"},
        {"DIF-PAP-2027;DIF-PAP-2027-02;2;PRINCIPAL;;A-77;2028-01-31;41667;2028;01",
         "campo F_CONTAB: la fecha de la cuota está fuera de la amortización del diferido"},
    };
    for (const auto& k : outside) {
        SCOPED_TRACE(k.row);
        const testkit::CommandResult r =
            import("cuotas-diferido", std::string(kFiles[5].heading) + k.row + "\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
    }
    EXPECT_EQ(counts(), written);
    // The withholding's rate in tenths of a per cent.
    EXPECT_EQ(joined("SELECT IMPUTACION || ' ' || DB_CR || ' ' || NTZ || ' ' || CAST(VALOR AS "
                     "INTEGER) || ' ' || CAST(BASE AS INTEGER) || ' ' || CAST(TASA * 10 AS "
                     "INTEGER) || ' ' || "
                     "CPTORETEN FROM CIGH ORDER BY IMPUTACION",
                     "{}"),
              "220505 CR  500000 0 0 |236540  CR 12500 500000 25 COMP");

    // Exported, each file gives its rows back as the office wrote them.
    for (const File& f : kFiles) {
        SCOPED_TRACE(f.type);
        const std::string exported = dir_.file(std::string("exportado-") + f.type + ".csv");
        const testkit::CommandResult r = nomina(std::string("export ") + f.type + " " + exported);
        ASSERT_EQ(r.status, 0) << r.out;
        std::string text;
        for (const std::string& line : testkit::read_lines(exported)) text += line + "\n";
        EXPECT_EQ(text, std::string(f.heading) + f.good);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountingDocumentsImport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace accounting_documents_import_test
