// The contribution lines' fixture: the generation's window under the web host with the
// run's period, the payroll type, two contributor types and the novelty codes, and builders
// of the employee's lines and novelties.
#pragma once

#include <functional>
#include <string>

#include "common/contributions.h"
#include "data/tables/nvs.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "fixture.h"
#include "runtime/numbers.h"
#include "testkit/testkit.h"

namespace tosk4_test {

// The tables (MUA, NVS, TNM, TCOT) are shared buffers, not members, so a builder leaves its last
// row loaded in them. line() hands back the new row's key, and read() brings that row into MUA
// again after the code under test has changed it.
struct Lines : Company {
    TOSK4::Wingenmua17 w;

    void SetUp() override {
        Company::SetUp();
        set_web_host(true);
        w.WEB = 1;
        w.LEER_VARIABLES();
        TOSK4::VAR.ANO_A = "2026";
        TOSK4::VAR.MES_M = "12";
        TOSK4::VAR.CNSCAT = december;
        w.SERSF = "'SA'";
        TNM.open();
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 7;
        TNM.DIAS_P = 15;
        ASSERT_TRUE(TNM.add()) << rt::driver_message();
        for (const char* t : {"01", "12"}) {
            TCOT.open();
            TCOT.clear();
            TCOT.TIPO_COTIZANTE = t;
            TCOT.COD_TIPO = t;
            TCOT.COT_PARAFISCALES = 1;
            ASSERT_TRUE(TCOT.add()) << rt::driver_message();
        }
        PSS.NOVED_ING = "ING";
        PSS.NOVED_RET = "RET";
        PSS.NOVED_VSP = "VSP";
        PSS.NOVED_CTR = "VCT";
        PSS.NOVED_SLN = "SLN";
        PSS.NOVED_IGE = "IGE";
        PSS.NOVED_LMA = "LMA";
        PSS.NOVED_VAC = "VAC";
        PSS.NOVED_IRP = "IRP";
        PSS.NOVED_ARP = "ARP";
        PSS.TOPE_SALMAX = 25;
        VSY.SAL_MIN_LEGA = 1423500;
        // 25 times 1,423,500 is 35,587,500. The two factors repeat PSS.TOPE_SALMAX and
        // VSY.SAL_MIN_LEGA, so a change to either must be made here too.
        w.TOPE_MAX = w.TOPE_MAX2 = 25 * 1423500.0;
    }
    // O_REDMIN's own switch, which it reads from the stored parameter.
    void minimums_from_the_wage() {
        // An UPDATE changes only rows already stored, hence the call before it. QVSV is freed last
        // so that no value kept there from before the change is used afterwards.
        O_REDMIN("IBC", "2026", 30);
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'Autol:NuevRedon'"));
        GLO.QVSV.free();
    }
    void in_selection(const std::string& code) {
        employee(code);
        w.QEMP.buffer = TOSK4::QempEntry{};
        w.QEMP.buffer.EMPLEADO = rt::upper(code);
        w.QEMP.buffer.COL_EXT = "0";
        // The selection is kept in employee order, as the run builds it.
        w.QEMP.add_sorted([](const TOSK4::QempEntry& a, const TOSK4::QempEntry& b) {
            return rt::compare_text(a.EMPLEADO.str(), b.EMPLEADO.str()) < 0;
        });
    }
    // A line of December for the branch, filled further by `fill`.
    std::int32_t line(const std::string& code, const std::function<void()>& fill = {},
                      const char* branch = "S1") {
        MUA.open();
        MUA.clear();
        MUA.PER_APO = "202612";
        MUA.CNSCAT = december;
        MUA.EMPLEADO = code;
        MUA.SUCURSAL = branch;
        MUA.TIPO_NOM = "01";
        MUA.TIPO_COTIZANTE = "01";
        MUA.COD_TIPO = "01";
        MUA.CAMPO1 = "ADDAMA";
        // Runs after the defaults and before the insert, so `fill` can replace any of them and add
        // other fields.
        if (fill) fill();
        // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning the
        // key can't do.
        EXPECT_TRUE(MUA.add()) << rt::driver_message();
        return MUA.CNSMUA;
    }
    void read(std::int32_t id) {
        // Whatever the buffer held and was not stored is lost here.
        MUA.clear();
        MUA.CNSMUA = id;
        ASSERT_TRUE(MUA.get(MUA.MUALLAVE0)) << id;
    }
    void novelty(const std::string& code, const char* kind, rt::Date from, std::int32_t days,
                 double salary, double value, const char* service = "SA", const char* letter = "",
                 std::int32_t cat = -1, const char* branch = "S1") {
        NVS.open();
        NVS.clear();
        NVS.ANO = rt::num_text(rt::year_of(from));
        const long month = rt::month_of(from);
        // NVS.MES takes two digits: March gives "03", December "12".
        NVS.MES = (month < 10 ? "0" : "") + std::to_string(month);
        NVS.EMPLEADO = code;
        NVS.SUCURSAL = branch;
        NVS.SERVICIO = service;
        NVS.COD_NOVEDAD = kind;
        NVS.F_INI = from;
        NVS.DIAS = days;
        NVS.SALARIO = salary;
        NVS.VALOR = value;
        NVS.LETRA = letter;
        // Any negative `cat` means the fixture's December; 0 is stored as 0.
        NVS.CNSCAT = cat < 0 ? december : cat;
        ASSERT_TRUE(NVS.add()) << rt::driver_message();
    }
};

}  // namespace tosk4_test
