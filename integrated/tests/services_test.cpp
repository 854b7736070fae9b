// The health, pension and risk fields a line takes from its self-assessment rows: the
// novelty flags by service type, the salary rules, the risk rate and work centre, and what
// a failed write of the line does.
#include <gtest/gtest.h>

#include <string>

#include "data/tables/ctr.h"
#include "fixture.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using tosk4_test::Company;

// Each test follows one path: new_line stores a line and leaves it in the MUA buffer, row_of fills
// AMA and SER, run calls one service directly, and reread fetches the stored line. The buffers are
// shared globals, so the order matters. Because reread leaves the stored line in MUA, a second
// row_of and run carry on with the same line, as successive services do.
struct Services : Company {
    TOSK4::Wingenmua17 w;
    std::int32_t id = 0;
    void SetUp() override {
        Company::SetUp();
        set_web_host(true);
        w.WEB = 1;
        w.LEER_VARIABLES();
        new_line();
    }
    // A new line of E1 in the buffer, as the loop opens it.
    void new_line() {
        MUA.open();
        MUA.clear();
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202612";
        MUA.EMPLEADO = "E1";
        MUA.SUCURSAL = "S1";
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
        // The identity is kept apart from the buffer because reread clears MUA before looking the
        // line up.
        id = MUA.CNSMUA;
    }
    // A self-assessment row of the service type in the AMA and SER buffers.
    void row_of(char type, const std::string& vector = "") {
        // Clearing AMA and SER drops the amounts and days of the previous row. MUA is left alone,
        // so what earlier services put on the line stays. Tests set further AMA fields after this
        // call, since it would wipe them.
        AMA.clear();
        AMA.EMPLEADO = "E1";
        AMA.NOVEDAD = vector;
        AMA.PENSIONADO = "0";
        SER.clear();
        SER.TIPO = std::string(1, type);
    }
    // The code handed to the service is "C" plus the type: 'R' gives "CR", which the risk test
    // later finds in COD_ARP. A type other than S, P or R runs nothing.
    void run(char type) {
        w.codigo = std::string("C") + type;
        if (type == 'S') w.SALUD();
        if (type == 'P') w.PENSION();
        if (type == 'R') w.RIESGOS();
    }
    // The line as stored.
    void reread() {
        // Without the clear and the fresh read, the expectations could pass on values still in the
        // buffer that never reached the table.
        MUA.clear();
        MUA.CNSMUA = id;
        ASSERT_TRUE(MUA.get(MUA.MUALLAVE0));
    }
};

TEST_F(Services, NoveltyPositionsByServiceType) {
    struct Case {
        char type;
        const char* vector;
        const char* flag;
    };
    // The same position means different things by service: a mark in position 3 is TDE for health,
    // TDP for pension and VSP for risk, while health has its VSP in position 5. A lower-case x
    // counts as a mark and is stored as "X".
    const Case cases[] = {
        {'S', "  x", "TDE"},         {'P', "  x", "TDP"},     {'R', "  x", "VSP"},
        {'S', "    X", "VSP"},       {'P', "      X", "VST"}, {'R', "         X", "VCT"},
        {'P', "          X", "VAC"}, {'S', "x", "ING"},       {'R', " X", "RET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " [" + c.vector + "]");
        // Every case needs its own line, because a flag once set survives later rows and would
        // break the check of the other flags.
        new_line();
        row_of(c.type, c.vector);
        run(c.type);
        reread();
        EXPECT_EQ(MUA.field_text(c.flag), "X");
        // Nothing else of the vector lands: the flags of the other positions stay blank.
        for (const char* other : {"ING", "RET", "TDE", "TDP", "VSP", "VST", "VCT", "VAC"}) {
            if (std::string(other) != c.flag) {
                EXPECT_EQ(rt::clip(MUA.field_text(other)), "") << other;
            }
        }
    }
}

// The pension row has a blank in position 1, where the health row had its X, and ING must survive
// it. AVP ignores the mark in position 12 and appears only once COTIZ_VAP holds an amount.
TEST_F(Services, AFlagOfAnEarlierRowIsNeverClearedAndAvpComesFromTheContributions) {
    row_of('S', "X");
    run('S');
    row_of('P', " ");
    AMA.NOVEDAD = std::string(11, ' ') + "X";  // position 12 marked, no contribution
    run('P');
    reread();
    EXPECT_EQ(MUA.ING.str(), "X");
    EXPECT_EQ(MUA.AVP.str(), "");
    row_of('P');
    AMA.COTIZ_VAP = 50000;
    run('P');
    reread();
    EXPECT_EQ(MUA.AVP.str(), "X");
    EXPECT_EQ(MUA.APV_EMPRESA, 50000);
    EXPECT_EQ(MUA.TOT_COT_PENSION, 50000);
}

// The pension row's 20 and 15 days add up to 35 and are stored as 30; the health row that follows
// has no days and leaves them so. The incapacity number is dropped while VALOR_IGE is 0, but the
// maternity number is kept without any amount.
TEST_F(Services, IncapacityDaysCappedAndTheAuthorisationOnlyWithAValue) {
    row_of('P');
    AMA.DIAS_IRP = 20;
    AMA.DIAS_ARP = 15;
    run('P');
    row_of('S');
    AMA.N_INCEG = "AUT123";
    AMA.VALOR_IGE = 0;
    AMA.N_LICMAT = "LM9";
    run('S');
    reread();
    EXPECT_EQ(MUA.DIAS_INCAP, 30);
    EXPECT_EQ(MUA.NRO_AUT_INCAP.str(), "");
    EXPECT_EQ(MUA.NRO_AUT_LMA.str(), "LM9");
    row_of('S');
    AMA.N_INCEG = "AUT123";
    AMA.VALOR_IGE = 90000;
    run('S');
    reread();
    EXPECT_EQ(MUA.NRO_AUT_INCAP.str(), "AUT123");
    EXPECT_EQ(MUA.VLR_INCAP, 90000);
}

// The three amounts differ so that the result shows which field it came from. For a health row the
// VSP flag wins even when the parameter is "S"; otherwise "S" selects the allowance and "N" the
// IBC.
TEST_F(Services, ThePensionersSalary) {
    struct Case {
        char type;
        const char* vector;
        const char* mesada;  // "Tosk4:LLevaMesada"
        double salary;
    };
    // SAL_BAS 1,000,000, IBC 2,000,000, SALARIO (the allowance) 3,000,000.
    const Case cases[] = {
        {'S', "    X", "S", 1000000},  // health with VSP: the basic salary
        {'S', "", "N", 2000000},      {'S', "", "S", 3000000},
        {'P', "    X", "N", 2000000},  // pension: the VSP flag plays no part
        {'P', "", "S", 3000000},      {'R', "", "N", 2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " [" + c.vector + "] " + c.mesada);
        new_line();
        w.P.Tosk4_LLevaMesada = c.mesada;
        row_of(c.type, c.vector);
        AMA.PENSIONADO = "1";
        AMA.SAL_BAS = 1000000;
        AMA.IBC = 2000000;
        AMA.SALARIO = 3000000;
        run(c.type);
        reread();
        EXPECT_EQ(MUA.SALARIO, c.salary);
        EXPECT_EQ(MUA.PENSIONADO.str(), "1");
    }
}

TEST_F(Services, TheRiskRateAndTheWorkCentre) {
    struct Case {
        const char* name;
        double contribution;
        const char* always;    // "TOSK4:PoneTarifaCT"
        const char* operador;  // "Tosk4:Operador"
        const char* pensioner;
        double rate;
    };
    // A contribution, the "S" parameter or operator 2 is each enough for the rate, and 5.22 is
    // stored as 5.22 / 1000 = 0.00522. The last case meets all three conditions and still gets 0,
    // because the pensioner flag overrides them.
    const Case cases[] = {
        {"con aporte", 9200, "", "1", "0", 0.00522},
        {"siempre la tarifa", 0, "S", "1", "0", 0.00522},
        {"operador 2", 0, "", "2", "0", 0.00522},
        {"sin aporte", 0, "", "1", "0", 0},
        {"pensionado", 9200, "S", "2", "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_line();
        w.P.TOSK4_PoneTarifaCT = c.always;
        w.P.Tosk4_Operador = c.operador;
        row_of('R');
        AMA.PENSIONADO = c.pensioner;
        AMA.COTIZ_OBL = c.contribution;
        AMA.TARIFA_CT = 5.22;
        AMA.TARIFA = 5.22;
        run('R');
        reread();
        EXPECT_DOUBLE_EQ(MUA.PORC_ARP, c.rate);
        // No work centre: the tariff as text, no activity.
        EXPECT_EQ(MUA.CEN_TRAB_ARP.str(), "0.522");
        EXPECT_EQ(MUA.ACT_ECON.str(), "");
        EXPECT_EQ(MUA.COD_ARP.str(), "CR");
    }
    CTR.open();
    CTR.clear();
    CTR.CODIGO_CT = "1";
    CTR.CLASE_RIESGO = "1";
    CTR.CODIGOCIIU = "4690";
    CTR.CODIGOADIC = "01";
    ASSERT_TRUE(CTR.add()) << rt::driver_message();
    new_line();
    row_of('R');
    AMA.CODIGO_CT = "1";
    run('R');
    reread();
    // With the work centre found, its code replaces the tariff text, and the activity joins risk
    // class, CIIU code and additional code: "1" + "4690" + "01" = "1469001".
    EXPECT_EQ(MUA.CEN_TRAB_ARP.str(), "1");
    EXPECT_EQ(MUA.COD_ARL.str(), "1");
    EXPECT_EQ(MUA.ACT_ECON.str(), "1469001");
    CTR.CODIGO_CT_EQ = "C-01";
    ASSERT_TRUE(CTR.put());
    // AMA still holds the row of work centre 1, so only the equivalent code has changed, and it
    // now takes the place of the centre's own code.
    run('R');
    reread();
    EXPECT_EQ(MUA.CEN_TRAB_ARP.str(), "C-01");
}

// The earned income of the month is the health row's whatever the order of the services.
TEST_F(Services, TheEarnedIncomeOfTheHealthRowStays) {
    for (const std::string order : {"SP", "PS"}) {
        SCOPED_TRACE(order);
        new_line();
        for (char t : order) {
            row_of(t);
            AMA.VALOR_NRET = t == 'S' ? 25000000 : 0;
            // Both rows carry the two halves, yet the line must end with 87500 + 87500 = 175000
            // and not twice that.
            AMA.SUBCTA_SOLIDARIDAD = 87500;
            AMA.SUBCTA_SUBSISTENCIA = 87500;
            run(t);
        }
        reread();
        EXPECT_EQ(MUA.VLR_NO_RETENIDO, 25000000);
        EXPECT_EQ(MUA.APOR_SOLIDARIDAD, 175000);
    }
}

TEST_F(Services, AFailedWriteOfTheLineIsTracedAndCountedAndTheLoopGoesOn) {
    // Only updates are refused; the line itself was already inserted by SetUp.
    ASSERT_TRUE(testkit::refuse_writes("MUA", "UPDATE", "linea bloqueada"));
    const long before = rt::failure_count();
    row_of('S');
    AMA.IBC = 1000;
    run('S');
    // The counter is compared with its earlier value, so failures counted before the run do not
    // matter.
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_TRUE(trace_has(" PUT SALUD "));
    EXPECT_TRUE(trace_has(" EMPLEADO E1 TIPO_REG 02 PER_SALUD  PER_APO 202612"));
    ASSERT_TRUE(testkit::allow_writes("MUA"));
    reread();
    // The 1000 of the refused write must not be in the table, whatever the buffer held after the
    // run.
    EXPECT_EQ(MUA.IBC_SALUD, 0);
}

}  // namespace
