// The PILA posting's routines on the demo company: the web argument and its refusals, the
// sum of an employee's return lines, the payroll value of a concept with its rounding and
// grouping, and the accounting line with its rounding, side, posting key and voucher.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ccu.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/structure.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

class PilaPosting : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContMUA", true,
                                true, true, false));
        p.out = &run;
        p.LEE_PARAMETROS();
    }
    long mcn_rows() { return std::stol(testkit::query_value("SELECT COUNT(*) FROM MCN")); }
    std::int32_t add_return(const std::string& year, const std::string& month,
                            const std::string& type = "I") {
        rt::OpenedHere c(CAT);
        CAT.clear();
        CAT.ANO = year;
        CAT.MES = month;
        CAT.TIPO_PLANILLA = type;
        CAT.F_FIN = rt::make_date(std::stol(month), 28, std::stol(year));
        EXPECT_TRUE(CAT.add()) << rt::driver_message();
        return CAT.CNSCAT;
    }
    void add_line(const char* employee, std::int32_t cat, const char* ccf, const char* campo1,
                  double pension, std::int16_t days, double base) {
        rt::OpenedHere m(MUA);
        MUA.clear();
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202503";
        MUA.CNSCAT = cat;
        MUA.EMPLEADO = employee;
        MUA.SUCURSAL = "PRINCIPAL";
        MUA.COD_CCF = ccf;
        MUA.CAMPO1 = campo1;
        MUA.COTIZ_PENSION = pension;
        MUA.DIAS_PENS = days;
        MUA.IBC_PENSION = base;
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    }
    DEMLA::PilaPosting run;
    DEMLA::WicContMua p;
};

TEST_F(PilaPosting, TheWebArgumentAndItsRefusals) {
    const std::string full =
        DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR", "02", true, "AR", true, 17);
    ASSERT_EQ(full.size(), 81u);
    const DEMLA::PilaIn in = DEMLA::slice_pila_argument(full);
    EXPECT_EQ(rt::clip(in.COMPROBANTEPRF), "PAR");
    EXPECT_EQ(in.PRDNOMINA + in.PRD + in.EMP_SSC, "102AR");
    EXPECT_EQ(in.FILTACBT_CCU + in.SLCEMPSS * 10 + in.CLASIFICA * 100, 111);
    EXPECT_EQ(in.CNSCAT, 17);

    struct Case {
        const char* what;
        std::string argument;
        const char* traced;  // the refusal's trace line, blank when the run goes on
    };
    const std::vector<Case> cases = {
        {"no initial return of the month",
         DEMLA::pila_argument("2026", "12", "2026", "11", "AUT", "PAR"),
         " DEBE EVISAR PARAMETROS glo:ano_A 2026"},
        {"classified without a classification",
         DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR", {}, false, {}, true),
         " iNDICO CLASIFICACION PERO NO SE ENVIO LA CLASIFICACION"},
        {"an accounting period outside the calendar",
         DEMLA::pila_argument("2031", "01", "2026", "12", "AUT", "PAR"), " DEBE EVISAR PARAMETROS"},
        {"a blank voucher", DEMLA::pila_argument("2026", "12", "2026", "12", "", "PAR"),
         " DEBE EVISAR PARAMETROS"},
        {"payroll period 00", DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR", "00"),
         " DEBE EVISAR PARAMETROS"},
        {"the month's initial return looked up; the payroll period is the month",
         DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR"), ""},
    };
    for (const Case& c : cases) {
        const std::size_t from = trace().size();
        DEMLA::WICCONTMUA(c.argument);
        const DEMLA::PilaPosting& r = DEMLA::last_pila_posting();
        if (*c.traced) {
            EXPECT_FALSE(r.ran) << c.what;
            EXPECT_EQ(r.refusal.rfind(c.traced, 0), 0u) << c.what << ": " << r.refusal;
        } else {
            EXPECT_TRUE(r.ran) << c.what << ": " << r.refusal;
            EXPECT_GT(trace_count(" NO VIENE EL CNS DEL CAT", from), 0) << c.what;
            EXPECT_EQ(GLO.PRD.clip(), "12") << c.what;
        }
        EXPECT_EQ(mcn_rows(), 0) << c.what;
    }
}

TEST_F(PilaPosting, AnEmployeesLinesAreSummedIntoOneEntry) {
    const std::int32_t cat = add_return("2025", "03");
    add_line("E001", cat, "", "AB", 100, 10, 1000);
    add_line("E001", cat, "CCF01", "ABCD", 150, 15, 1500);
    add_line("E001", cat, "CCF02", "X", 50, 5, 500);
    add_line("E999", cat, "CCF09", "ZZZZZZ", 900, 30, 9000);
    GLO.ANO = "2025";
    GLO.MES = "03";
    TOSK::MOD.CNSCAT = cat;
    {
        rt::OpenedHere m(MUA), e(EMP);
        p.SUMARIZA();
    }
    ASSERT_EQ(p.QMUA.size(), 1u);
    MUA.restore(p.QMUA.at("E001").RECORD);
    EXPECT_DOUBLE_EQ(MUA.COTIZ_PENSION, 300);
    EXPECT_EQ(MUA.DIAS_PENS, 30);
    EXPECT_EQ(MUA.COD_CCF.clip(), "CCF01");
    EXPECT_EQ(MUA.CAMPO1.clip(), "ABCD");
    EXPECT_DOUBLE_EQ(MUA.IBC_PENSION, 1000);
}

TEST_F(PilaPosting, ThePayrollValueOfAConceptWithItsRoundingAndGrouping) {
    auto movement = [](const char* employee, const char* concept_code, double value) {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = employee;
        MLQ.CONCEPTO = concept_code;
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    };
    movement("E001", "0600", 12345.678);
    movement("E010", "0600", 99999);
    movement("E001", "1002", 1000);
    auto variable = [](const char* concept_code, const char* name, const char* value) {
        demo::ConceptVariableRow v;
        v.concept_code = concept_code;
        v.relation = "NO";
        v.argument = "NO";
        v.variable = name;
        v.value = value;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    };
    GLO.ANO = "2025";
    GLO.MES = "03";
    struct Case {
        const char* own;     // "Redondeo"
        const char* pila;    // "Aut:Redondeo"
        const char* entity;  // the entity's code for contributions and for the fund
        long fund;
        double value;
    };
    const Case cases[] = {
        {"", "M", "", 0, 12000}, {"T", "", "", 0, 12345.68}, {"", "", "C", 0, 12300},
        {"", "", "T", 0, 12346}, {"", "", "", 1, 12346},     {"U", "", "", 0, 12346},
    };
    for (const Case& c : cases) {
        variable("0600", "Redondeo", c.own);
        variable("0600", "Aut:Redondeo", c.pila);
        variable("0600", "Aut:valor", "S");
        variable("0600", "Aut:agrupa", "");
        // E001's rows alone: E010's are another employee's.
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        ESS.clear();
        ESS.REDONDEO_APT = c.entity;
        ESS.REDONDEO_FND = c.entity;
        p.fund_mark = c.fund;
        p.CUENTA = "%0600";
        p.BUSCAR_CPt();
        EXPECT_EQ(p.CONCEPTO, "0600");
        p.wVlr = 0;
        p.busca_vlr();
        EXPECT_DOUBLE_EQ(p.wVlr, c.value) << c.own << "/" << c.pila << "/" << c.entity;
    }
    // The fund's own code: hundreds.
    variable("0600", "Redondeo", "");
    variable("0600", "Aut:Redondeo", "");
    ESS.REDONDEO_FND = "C";
    p.fund_mark = 1;
    p.CUENTA = "%0600";
    p.BUSCAR_CPt();
    p.wVlr = 0;
    p.busca_vlr();
    EXPECT_DOUBLE_EQ(p.wVlr, 12300);
    // A grouping whose concept counts with sign "-" at 50 %.
    demo::GroupingRow g;
    g.grouping = "TPIL";
    g.concept_code = "1002";
    g.sign = "-";
    g.percent = 50;
    ASSERT_TRUE(demo::put_grouping(g));
    variable("1002", "Aut:valor", "S");
    variable("1002", "Aut:agrupa", "TPIL");
    p.fund_mark = 0;
    p.CUENTA = "%1002";
    p.BUSCAR_CPt();
    p.wVlr = 0;
    p.busca_vlr();
    EXPECT_DOUBLE_EQ(p.wVlr, -500);
}

TEST_F(PilaPosting, TheLineItsRoundingSidePostingKeyAndVoucher) {
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    p.opts["Mcn:DescripCta"] = "";
    struct Case {
        const char* round;  // "Tosk:roundDNOM"
        double value;
        long reversed;     // LOC:CONTCONT
        const char* side;  // the rule's side
        const char* key;   // CCU:TIPOTERCERO
        const char* keys;  // "Tosk:CLAVESAP"
        const char* rule_voucher;
        const char* own;  // "Demla:CbteCCUAMA"
        // What is written ("" when nothing)
        double written;
        const char* tipo;
        const char* written_key;
        const char* voucher;
    };
    const Case cases[] = {
        {"S", 1234.56, 0, "D", "", "", "", "", 1235, "DB", "", "AUT"},
        {"N", 1234.56, 0, "C", "", "", "", "", 1234.56, "CR", "", "AUT"},
        {"S", 0.4, 0, "D", "", "", "", "", 0, "", "", ""},
        {"S", -100, 0, "D", "", "", "", "", 0, "", "", ""},
        {"S", 10, 1, "C", "50", "S", "", "", 10, "DB", "40", "AUT"},
        {"S", 10, 1, "D", "50", "S", "", "", 10, "CR", "50", "AUT"},
        {"S", 10, 1, "C", "01", "S", "", "", 10, "DB", "01", "AUT"},
        {"S", 10, 1, "D", "01", "S", "", "", 10, "CR", "11", "AUT"},
        {"S", 10, 1, "D", "40", "", "", "", 10, "CR", "40", "AUT"},
        {"S", 10, 0, "D", "", "", "AUT01", "S", 10, "DB", "", "AUT01"},
        {"S", 10, 0, "D", "", "", "AUT01", "", 10, "DB", "", "AUT"},
    };
    for (const Case& c : cases) {
        p.lines.clear();
        p.opts["Tosk:roundDNOM"] = c.round;
        p.opts["Tosk:CLAVESAP"] = c.keys;
        p.opts["Demla:CbteCCUAMA"] = c.own;
        p.COMPROBANTE = p.comprobanteORG = "AUT";
        CCU.clear();
        CCU.TIPOTERCERO = c.key;
        CCU.COMPROBANTE = c.rule_voucher;
        p.CUENTA = "510570";
        p.TIPO_CRDB = c.side;
        p.CONTCONT = c.reversed;
        TOSK::MOD.VlrCta = c.value;
        p.LINE_ENTRY();
        const std::string what =
            std::string(c.round) + " " + std::to_string(c.value) + " " + c.side + " " + c.key;
        if (c.written == 0) {
            EXPECT_TRUE(p.lines.empty()) << what;
            continue;
        }
        ASSERT_EQ(p.lines.size(), 1u) << what;
        MCN.restore(p.lines[0]);
        EXPECT_DOUBLE_EQ(MCN.VALOR, c.written) << what;
        EXPECT_EQ(MCN.TIPO.clip(), c.tipo) << what;
        EXPECT_EQ(MCN.TIPOTERCERO.clip(), c.written_key) << what;
        EXPECT_EQ(MCN.COMPROBANTE.clip(), c.voucher) << what;
        EXPECT_EQ(MCN.O_COMPRA.clip(), "AUT") << what;
        EXPECT_EQ(MCN.DOCTO_REF.clip() + " " + MCN.DOCUMENTO.clip() + " " + MCN.TIPO_PPR.clip() +
                      " " + MCN.DIA.clip() + " " + std::to_string(MCN.CNSCAT),
                  "PILA Autoliq L 31 17")
            << what;
    }
}

// The entries of one employee's service against an entity branch of a test entity: the
// employer and worker shares, a blank employer account, a contra account, the exonerated
// health worker, an employer account that names a concept whose payroll exceeds the return,
// and a fund the return does not carry.
TEST_F(PilaPosting, TheEntriesOfAServiceByTheEntityBranchsAccounts) {
    GLO.ANO = "2025";
    GLO.MES = "03";
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.TIPO_PLANILLA = "I";
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    {
        rt::OpenedHere e(ESS);
        ESS.clear();
        ESS.EMP_SS = "TST01";
        ESS.IDEN_ADM = "800100100";
        ASSERT_TRUE(ESS.add()) << rt::driver_message();
    }
    std::map<std::string, std::int32_t> ama;
    for (const char* service : {"PE", "SA"}) {
        rt::OpenedHere a(AMA);
        AMA.clear();
        AMA.ANO = "2025";
        AMA.MES = "03";
        AMA.SUCURSAL = "PRINCIPAL";
        AMA.EMPLEADO = "E001";
        AMA.SERVICIO = service;
        AMA.EMP_SS = "TST01";
        AMA.CNSCAT = 17;
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
        ama[service] = AMA.CNSAMA;
    }
    {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "0600";
        MLQ.VALOR = 1200;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    demo::ConceptVariableRow v;
    v.concept_code = "0600";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Aut:agrupa";
    v.value = "";
    ASSERT_TRUE(demo::put_concept_variable(v));
    struct Case {
        const char* what;
        const char* kind;  // SER.TIPO
        const char* service;
        const char* employer;
        const char* contra;
        const char* worker;
        const char* origin;  // MUA.ORIGEN
        const char* inhibit;
        const char* fund;
        const char* lines;
    };
    const Case cases[] = {
        {"shares", "P", "PE", "5105", "", "2370", "", "N", "", "5105 DB 750; 2370 CR 250"},
        {"no employer account", "P", "PE", "", "", "2370", "", "N", "", "2370 CR 1000"},
        {"contra", "P", "PE", "5105", "2380", "2370", "", "N", "",
         "5105 DB 750; 2380 CR 750; 2370 CR 250"},
        {"exonerated health worker", "S", "SA", "5105", "", "2370", "E", "S", "", "5105 DB 750"},
        {"exonerated health, no inhibition", "S", "SA", "5105", "", "2370", "E", "N", "",
         "5105 DB 750; 2370 CR 250"},
        {"payroll above the return", "P", "PE", "%0600", "", "2370", "", "N", "",
         "238030 DB 200; 510570 CR 200; 2370 CR 1000"},
        {"fund the return does not carry", "P", "PE", "5105", "", "", "", "N", "2381",
         "5105 DB 750"},
    };
    for (const Case& c : cases) {
        {
            rt::OpenedHere e(ESV);
            ESV.clear();
            ESV.EMP_SS = "TST01";
            ESV.SUCURSAL = "PRINCIPAL";
            ESV.SERVICIO = c.service;
            const bool there = ESV.get(ESV.ESVLLAVE);
            rt::clear_error();
            ESV.EMP_SS = "TST01";
            ESV.SUCURSAL = "PRINCIPAL";
            ESV.SERVICIO = c.service;
            ESV.APORTE_TR = 250;
            ESV.CTA_EMP = c.employer;
            ESV.NATURA_EMP = "Debito";
            ESV.CTA_CRZ_EMP = c.contra;
            ESV.CTA_TRAB = c.worker;
            ESV.NATURA_TRAB = "Credito";
            ESV.CTA_FONDO = c.fund;
            ESV.NATURA_FONDO = "Credito";
            ASSERT_TRUE(there ? ESV.put() : ESV.add()) << rt::driver_message();
        }
        p.opts["Demla:InhibeTrabja"] = c.inhibit;
        p.FILTACBT_CCU = 1;
        p.COMPROBANTE = p.comprobanteORG = "AUT";
        p.lines.clear();
        p.employer_values.clear();
        p.QSER = {{c.kind, c.service, 0}};
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        MUA.clear();
        MUA.EMPLEADO = "E001";
        MUA.SUCURSAL = "PRINCIPAL";
        MUA.ORIGEN = c.origin;
        MUA.COTIZ_PENSION = 1000;
        MUA.COTIZ_SALUD = 1000;
        p.BUSCAR_SER();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines) {
            MCN.restore(l);
            if (!got.empty()) got += "; ";
            got += MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() + " " + rt::num_text(MCN.VALOR);
            EXPECT_EQ(MCN.ORIGEN.clip(), "TST01") << c.what;
        }
        EXPECT_EQ(got, c.lines) << c.what;
        if (std::string(c.employer) == "%0600") {
            ASSERT_EQ(p.employer_values.size(), 1u);
            EXPECT_EQ(p.employer_values[0].first, ama["PE"]);
            EXPECT_DOUBLE_EQ(p.employer_values[0].second, -200);
        }
        if (std::string(c.employer) == "5105" && std::string(c.worker) == "2370") {
            MCN.restore(p.lines.back());
            EXPECT_EQ(MCN.NIT.clip() + " " + MCN.DOCUMENTO.clip(), "800100100 Autoliq") << c.what;
        }
    }
    // A correction posts per column what it adds to the initial return; a column it lowers
    // posts nothing (the branch's employer account 5105 at the employer's share).
    p.TIPO_PLANILLA = "N";
    DEMLA::WicContMua::QmuaEntry entry;
    entry.A[0] = 1000;  // COTIZ_PENSION of the initial return
    for (const auto& [corrected, expected] :
         {std::pair<double, const char*>{900, ""}, {1300, "5105 DB 225"}}) {
        entry.C[0] = corrected;
        p.qmua = &entry;
        p.lines.clear();
        p.QSER = {{"P", "PE", 0}};
        MUA.COTIZ_PENSION = 1000 + corrected;
        p.BUSCAR_SER();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() +
                   " " + rt::num_text(MCN.VALOR);
        }
        EXPECT_EQ(got, expected) << corrected;
    }
    p.qmua = nullptr;
    p.TIPO_PLANILLA = "I";

    // A fund the return does not carry, with an account that names a concept the payroll
    // deducted: the worker's part from the payroll, the fund's part (0 less it) reversed.
    {
        rt::OpenedHere c(CCU);
        for (const auto& [account, side] :
             {std::pair<const char*, const char*>{"238095", "C"}, {"510571", "D"}}) {
            CCU.clear();
            CCU.CONCEPTO = "0601";
            CCU.CUENTA = account;
            CCU.TIPO = side;
            CCU.IND_TERCERO = "N";
            CCU.COMPROBANTE = "AUT";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = "A";
            CCU.TIPOCTAAMA = "Todos";
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "0601";
        MLQ.VALOR = 40;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
        rt::OpenedHere e(ESV);
        ESV.clear();
        ESV.EMP_SS = "TST01";
        ESV.SUCURSAL = "PRINCIPAL";
        ESV.SERVICIO = "PE";
        ASSERT_TRUE(ESV.get(ESV.ESVLLAVE));
        ESV.CTA_EMP = "";
        ESV.CTA_TRAB = "";
        ESV.CTA_FONDO = "%0601";
        ASSERT_TRUE(ESV.put()) << rt::driver_message();
    }
    v.concept_code = "0601";
    v.variable = "Aut:valor";
    v.value = "S";
    ASSERT_TRUE(demo::put_concept_variable(v));
    p.lines.clear();
    p.QSER = {{"P", "PE", 0}};
    MUA.APOR_SOLIDARIDAD = 0;
    p.BUSCAR_SER();
    std::string fund;
    for (const rt::RecordSnapshot& l : p.lines) {
        MCN.restore(l);
        fund += (fund.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() + " " +
                rt::num_text(MCN.VALOR);
    }
    EXPECT_EQ(fund, "238095 CR 40; 510571 DB 40; 238095 DB 40; 510571 CR 40");
}

// The earlier posting is exactly what a run of the same inputs writes: its return, its
// accounting period and voucher, and, narrowed, its administrator's lines.
TEST_F(PilaPosting, TheEarlierPostingIsTheSameReturnsLines) {
    auto line = [](std::int32_t cat, const char* origin, const char* year_month) {
        rt::OpenedHere m(MCN);
        MCN.clear();
        MCN.COMPANIA = demo::kDemoCompany;
        MCN.ANO = rt::sub(year_month, 1, 4);
        MCN.MES = rt::sub(year_month, 5, 2);
        MCN.O_COMPRA = "AUT01";
        MCN.COMPROBANTE = "AUT01";
        MCN.DOCTO_REF = "PILA";
        MCN.CNSCAT = cat;
        MCN.ORIGEN = origin;
        MCN.EMPLEADO = "E001";
        MCN.VALOR = 1;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    };
    struct Case {
        const char* administrator;  // blank: the whole return
        long deleted;
        const char* kept;  // CNSCAT/ORIGEN and period of the rows left
    };
    const Case cases[] = {
        {"", 3, "17/ARL001 202504; 18/AFP001 202503"},
        {"ARL001", 1, "17/AFP001 202503; 17/EPS001 202503; 17/ARL001 202504; 18/AFP001 202503"}};
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        line(17, "AFP001", "202503");
        line(17, "EPS001", "202503");
        line(17, "ARL001", "202503");
        line(17, "ARL001", "202504");
        line(18, "AFP001", "202503");
        TOSK::MOD.ANO_A = "2025";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.CNSCAT = 17;
        p.COMPROBANTE = "AUT01";
        p.by_administrator = *c.administrator != 0;
        p.administrator = c.administrator;
        p.lines.clear();
        p.employer_values.clear();
        run = DEMLA::PilaPosting{};
        ASSERT_TRUE(p.PROBE());
        EXPECT_TRUE(p.earlier_found);
        ASSERT_TRUE(p.WRITE_ALL());
        EXPECT_EQ(run.deleted, c.deleted) << c.administrator;
        EXPECT_EQ(testkit::query_joined(
                      "SELECT CNSCAT, ORIGEN, ANO, MES FROM MCN ORDER BY CNSCAT, CNSMCN",
                      "{}/{} {}{}", "; "),
                  std::string(c.kept))
            << c.administrator;
    }
}

// The payroll values by structure of the distribution "M": the employee's own rows only (E001
// is not E0011), each classification apart even where the fields' texts run together.
TEST_F(PilaPosting, ThePayrollValuesByStructureAreTheEmployeesOwn) {
    demo::GroupingRow g;
    g.grouping = "TQML";
    g.concept_code = "0001";
    ASSERT_TRUE(demo::put_grouping(g));
    auto movement = [](const char* employee, const char* centre, const char* department,
                       double value) {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = employee;
        MLQ.CONCEPTO = "0001";
        MLQ.CCOSTO = centre;
        MLQ.DPTO = department;
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    };
    movement("E001", "1", "23", 100);
    movement("E001", "12", "3", 50);
    movement("E001", "1", "23", 10);
    movement("E0011", "1", "23", 999);
    GLO.ANO = "2025";
    GLO.MES = "03";
    EMP.clear();
    EMP.EMPLEADO = "E001";
    p.opts["TOSK:ContAMADNOM"] = "M";
    p.opts["Tosk:Agrupa"] = "TQML";
    p.GRABAR_QMLQD();
    ASSERT_EQ(p.QMLQD.size(), 2u);
    EXPECT_EQ(p.QMLQD[0].CCOSTO + "/" + p.QMLQD[0].DPTO + " " + rt::num_text(p.QMLQD[0].VALOR),
              "1/23 110");
    EXPECT_EQ(p.QMLQD[1].CCOSTO + "/" + p.QMLQD[1].DPTO + " " + rt::num_text(p.QMLQD[1].VALOR),
              "12/3 50");
    EXPECT_DOUBLE_EQ(p.VALORTOT, 160);
    // Without the distribution "M" nothing is collected.
    p.opts["TOSK:ContAMADNOM"] = "";
    p.GRABAR_QMLQD();
    EXPECT_TRUE(p.QMLQD.empty());
}

// The Law 2381 split of the employer's pension line: value 100 on a base of 1000 with the cap
// at 300 gives 30 on the rule's third party and 70 on the law's; every rule line of the entry
// splits alike (the base is the entry's again after each); a base at the cap, or a period
// before the law's, gives one line.
TEST_F(PilaPosting, TheLaw2381SplitOfTheEmployersPension) {
    demo::ConceptVariableRow v;
    v.concept_code = "0600";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Tosk:AplicaLey2381";
    v.value = "S";
    ASSERT_TRUE(demo::put_concept_variable(v));
    v.variable = "Tosk:NitLey2381";
    v.value = "900999999";
    ASSERT_TRUE(demo::put_concept_variable(v));
    {
        rt::OpenedHere e(ESE);
        ESE.clear();
        ESE.EMPLEADO = "E001";
        ESE.SERVICIO = "PE";
        ASSERT_TRUE(ESE.get(ESE.ESELLAVE2)) << rt::driver_message();
        ESE.MNJACAI = "1";
        ASSERT_TRUE(ESE.put()) << rt::driver_message();
    }
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    CPT.clear();
    CPT.CONCEPTO = "0600";
    CAT.clear();
    CAT.CNSCAT = 17;
    p.opts["Autol:AplicaLey2381"] = "S";
    p.opts["Mcn:DescripCta"] = "";
    p.periodo2381 = "202507";
    p.tope2381 = 300;
    p.QSER = {{"P", "PE", 0}};
    p.ser = &p.QSER[0];
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    struct Case {
        const char* month;  // the accounting month of 2025
        double base;
        const char* lines;
    };
    const Case cases[] = {
        {"07", 1000, "30 111; 70 900999999"}, {"07", 300, "100 111"}, {"06", 1000, "100 111"}};
    for (const Case& c : cases) {
        TOSK::MOD.ANO_A = "2025";
        TOSK::MOD.MES_M = c.month;
        CCU.clear();
        CCU.IND_TERCERO = "T";
        CCU.NIT = "%ESS%";
        p.lines.clear();
        p.DISTRIBUIRCONT = 1;
        p.CONTCONT = 0;
        p.TIPO_CRDB = "D";
        p.CUENTA = "510570";
        p.TERCERO = "111";
        p.BASEMCN = c.base;
        TOSK::MOD.VlrCta = 100;
        p.LINE_ENTRY();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + rt::num_text(MCN.VALOR) + " " + MCN.NIT.clip();
        }
        EXPECT_EQ(got, c.lines) << c.month << " " << c.base;
        EXPECT_DOUBLE_EQ(p.BASEMCN, c.base);
        EXPECT_DOUBLE_EQ(TOSK::MOD.VlrCta, 100);
        EXPECT_EQ(CCU.NIT.clip(), "%ESS%");
        EXPECT_EQ(p.TERCERO, "111");
    }
}

// The Law 2381 ceiling: from the period on, the factor (0 or less is 2.3) times the year's
// minimum wage; a wage of 0 says so and the run goes on.
TEST_F(PilaPosting, TheLaw2381Ceiling) {
    p.opts["Autol:AplicaLey2381"] = "S";
    p.opts["Autol:PeriodoLey2381"] = "";
    p.opts["Autol:topeLey2381"] = "0";
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "06";
    p.tope2381 = 0;
    p.CARGAR_ESE();
    EXPECT_DOUBLE_EQ(p.tope2381, 0);  // before the period
    TOSK::MOD.MES_M = "07";
    p.CARGAR_ESE();
    const double wage = std::stod(testkit::query_value(
        "SELECT VALOR1 FROM ESSO WHERE ANO = '2025' AND SERVICIO = 'SALARIOS'"));
    EXPECT_DOUBLE_EQ(p.tope2381, 2.3 * wage);
    TOSK::MOD.ANO_A = "2031";
    p.CARGAR_ESE();
    EXPECT_DOUBLE_EQ(p.tope2381, 0);
    EXPECT_EQ(run.notices.back(), "Tabla ESSO SAL_MIN_LEGA = 0  Atencion");
}

}  // namespace

namespace {

using rt::Act;
constexpr const char* kKey = "demla:WicContMUA";

class PilaWindow : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(false);
        for (const char* key : {kKey, "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        rt::set_driver(driver);
        rt::set_ui(driver);
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        TOSK::MOD.CNSCAT = 0;
        TOSK::MOD.SLCEMPSS = 0;
        TOSK::MOD.EMP_SSC = "";
        GLO.ANO = "";
        GLO.MES = "";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        DbTest::TearDown();
    }
    long seen(const std::string& line) const { return driver->count_of(line); }
};

// "Aceptar" stays hidden until the inputs hold; the lookups found directly; the run from
// the window; a hidden administrator refuses what is typed.
TEST_F(PilaWindow, TheInputsAreValidatedAndAceptarRuns) {
    driver->script(kKey, {
                             Act::press("?Ok"),  // hidden: nothing entered yet
                             Act::type("?GLO:EMP_SSC", "AR"),
                             Act::type("?LOC:COMPROBANTE", "AUT"),
                             Act::type("?LOC:COMPROBANTEPRF", "PAR"),
                             Act::type("?GLO:ANO_A", "2026"),
                             Act::type("?GLO:MES_M", "12"),
                             Act::type("?GLO:MES", "12"),
                             Act::type("?GLO:ANO", "2026"),
                             Act::press("?Ok"),
                         });
    DEMLA::WICCONTMUA("");
    EXPECT_EQ(seen("rechaza demla:WicContMUA ?Ok"), 1);
    EXPECT_EQ(seen("rechaza demla:WicContMUA ?GLO:EMP_SSC"), 1);
    EXPECT_EQ(seen("abre XOBEC:BRWCBT"), 0);
    const DEMLA::PilaPosting& r = DEMLA::last_pila_posting();
    EXPECT_TRUE(r.ran) << r.refusal;
    EXPECT_GT(TOSK::MOD.CNSCAT, 0);
    // The demo's December has no return lines yet: nothing is posted, and said so.
    EXPECT_NE(std::find(r.notices.begin(), r.notices.end(), "Contabilizacion no generdaAtencion"),
              r.notices.end());
    EXPECT_EQ(seen("cierra demla:WicContMUA completado"), 1);
}

// A voucher not in CBT opens its browse; the administrator of "Demla:GenEmpss" "S" is shown
// once its check box is ticked and is cut to two characters; a user without the right
// opens nothing.
TEST_F(PilaWindow, TheLookupsTheAdministratorAndTheRight) {
    demo::ParameterRow p;
    p.key = "Demla:GenEmpss";
    p.value = "S";
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    driver->script("XOBEC:BRWCBT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kKey, {
                             Act::type("?LOC:COMPROBANTE", "XYZ"),
                             Act::type("?GLO:SLCEMPSS", "1"),
                             Act::type("?GLO:EMP_SSC", "ARL001"),
                             Act::press("?Cancel"),
                         });
    DEMLA::WICCONTMUA("");
    EXPECT_EQ(seen("abre XOBEC:BRWCBT"), 1);
    EXPECT_EQ(seen("rechaza demla:WicContMUA ?GLO:EMP_SSC"), 0);
    EXPECT_EQ(TOSK::MOD.EMP_SSC.clip(), "AR");
    EXPECT_EQ(seen("cierra demla:WicContMUA cancelado"), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");

    driver->clear_log();
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kKey));
    DEMLA::WICCONTMUA("");
    EXPECT_EQ(seen("abre "), 0);
}

}  // namespace
