// A policy of the test's own field rows laid out over a movement line of the test: the
// run context made directly, as the export driver makes it for each group.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/tables/mcn.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

namespace policytest {

struct Field {
    const char* name = "";
    const char* column = "";
    int width = 10;
    const char* type = "A";
    const char* description = "";
    int decimals = 0;
    const char* defecto = "";
    const char* val_a = "";
    double val_n = 0;
    int psc_ini = 0;
    int lng_rel = 0;
};

class Engine : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        TOSK::MOD.CBANTE = "";
        TOSK::MOD.DESC_EXP = "";
        TOSK::MOD.F_CIERRECT = rt::Date{};
        TOSK::MOD.DIF_TASA = 0;
        TOSK::MOD.TASA_PROM = 0;
        TOSK::MOD.TASA_CIERR = 0;
        fresh_run();
        line.clear();
        line.COMPROBANTE = "NOM";
        line.F_TRANS = rt::make_date(3, 5, 2024);
        line.COD_CONTABLE = "510506";
        line.TIPO = "DB";
        line.NIT = "900123456";
        line.IDTERCERO = "900123456";
        line.CCOSTO = "100";
        line.EMPLEADO = "E001";
        line.ANO = "2024";
        line.MES = "3";
        line.DIA = "5";
        header();
    }
    void TearDown() override {
        TOSK::MOD.CBANTE = "";
        TOSK::MOD.F_CIERRECT = rt::Date{};
        DbTest::TearDown();
    }
    // A new run context (what lives for one export).
    void fresh_run() {
        r = std::make_unique<DEMLA::ExportRun>();
        r->politica = "T";
        r->W_VALOR = 1234.5;
        r->tdb = 1234.5;
    }
    // The policy header in PLT's buffer, as the driver leaves it.
    void header(const char* debits = "", const char* credits = "") {
        PLT.clear();
        PLT.POLITICA = "T";
        PLT.PRIMARIO = "MCN";
        PLT.DEBITOS = debits;
        PLT.CREDITOS = credits;
    }
    // The policy's field rows, replacing any earlier ones.
    void policy(const std::vector<Field>& fields) {
        // The run reads a policy's rows once: new rows are what a later run would find.
        r->POLICY_FIELDS.clear();
        rt::OpenedHere plx(PLX);
        testkit::query("DELETE FROM PLX WHERE POLITICA = 'T'");
        int cns = 0;
        for (const Field& f : fields) {
            PLX.clear();
            PLX.POLITICA = "T";
            PLX.CNS = ++cns;
            PLX.NOM_CAMPO = f.name;
            PLX.CAMPO_REL = f.column;
            PLX.LONGITUD = static_cast<std::int16_t>(f.width);
            PLX.TIPO = f.type;
            PLX.DESCRIPCION = f.description;
            PLX.DECIMALES = static_cast<std::int16_t>(f.decimals);
            PLX.DEFECTO = f.defecto;
            PLX.VAL_A = f.val_a;
            PLX.VAL_N = f.val_n;
            PLX.PSC_INI = static_cast<std::int16_t>(f.psc_ini);
            PLX.LNG_REL = static_cast<std::int16_t>(f.lng_rel);
            ASSERT_TRUE(PLX.add()) << rt::driver_message();
        }
    }
    // The line of the current policy over the current movement line (trailing blanks cut).
    std::string lay() {
        r->RGT = line.snapshot();
        r->CONFORMA();
        return r->ARC_R;
    }
    // One field alone, laid out.
    std::string one(const Field& f) {
        policy({f});
        return lay();
    }
    // How many times the process was stopped so far.
    long stops() const {
        long n = 0;
        for (const rt::UiEvent& e : ui_->events) n += e.kind == rt::UiEvent::Kind::Stop ? 1 : 0;
        return n;
    }
    // A setting as the driver read it.
    void setting(const std::string& key, const std::string& value) { r->settings[key] = value; }

    std::unique_ptr<DEMLA::ExportRun> r;
    McnTable line;  // the group's first movement row
};

}  // namespace policytest
