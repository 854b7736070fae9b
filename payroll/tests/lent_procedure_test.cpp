// The policies' procedure objects lent for one call: a call finds every member as a new
// object has it, whatever the call before left; a call inside another gets an object of its
// own; an exception gives the object back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/lent.h"
#include "payroll/policies/reported/lq003.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace lent_procedure_test {

struct Entry {
    rt::String<20> code;
    double value = 0;
};
struct Procedure {
    rt::String<254> wide;  // past the short-text room: the object keeps its storage
    rt::CString<5> narrow;
    double amount = 0;
    int count;  // no initialiser: a new one reads 0
    std::string statement;
    rt::Queue<Entry> lines;
};

TEST(LentProcedure, EachCallFindsANewObjectsMembers) {
    const void* first = nullptr;
    {
        const policy::Lent<Procedure> p;
        first = &*p;
        p->wide = "AGRUPACION";
        p->narrow = "S";
        p->amount = 1250.5;
        p->count = 7;
        p->statement = "SELECT * FROM MLQ WHERE CONCEPTO = '0001'";
        p->lines.buffer.code = "0001";
        p->lines.add();
        p->lines.add();
    }
    const policy::Lent<Procedure> p;
    EXPECT_EQ(&*p, first);  // the same storage, lent again
    EXPECT_EQ(p->wide.str(), std::string(254, ' '));
    EXPECT_EQ(p->narrow.str(), "");
    EXPECT_EQ(p->amount, 0);
    EXPECT_EQ(p->count, 0);
    EXPECT_EQ(p->statement, "");
    EXPECT_EQ(p->lines.records(), 0);
    EXPECT_EQ(p->lines.buffer.code.str(), std::string(20, ' '));
}

TEST(LentProcedure, ACallInsideAnotherHasItsOwnObjectAndAnExceptionGivesItBack) {
    EXPECT_EQ(policy::Lent<Procedure>::lent_now(), 0u);
    {
        const policy::Lent<Procedure> outer;
        outer->amount = 10;
        {
            const policy::Lent<Procedure> inner;
            EXPECT_NE(&*inner, &*outer);
            EXPECT_EQ(inner->amount, 0);
            inner->amount = 20;
            EXPECT_EQ(policy::Lent<Procedure>::lent_now(), 2u);
        }
        EXPECT_EQ(outer->amount, 10);  // the inner call left the outer's members alone
    }
    try {
        const policy::Lent<Procedure> p;
        p->amount = 30;
        throw std::runtime_error("fin");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(policy::Lent<Procedure>::lent_now(), 0u);
    const policy::Lent<Procedure> p;
    EXPECT_EQ(p->amount, 0);
}

// The two policies lent so: what one concept read into the parameter group, the locals and
// the queues is gone for the next.
TEST(LentProcedure, TheBaseTypeAndReportedValuesProceduresStartOverForEachConcept) {
    {
        const policy::Lent<base_type::Lq090> p;
        p->TBC.TPBASE = "A";
        p->TBC.PORCENTAJE = 0.05;
        p->TBC.UBICACIONESREST = "BOGOTA,CALI";
        p->TBC.INDICEDATO = "100,300";
        p->W_REP = 2;
        p->HORASLAB = 9;
        p->MEMBER.VR_FIJO = 50000;
        p->FILTRADO = "SELECT 1";
        p->QAGR.buffer.HRS_PEN = 4;
        p->QAGR.add();
        p->QDTRV.add();
    }
    {
        const policy::Lent<base_type::Lq090> p;
        EXPECT_EQ(p->TBC.TPBASE.str(), "    ");
        EXPECT_EQ(p->TBC.PORCENTAJE, 0);
        EXPECT_TRUE(p->TBC.UBICACIONESREST.blank());
        EXPECT_EQ(p->TBC.INDICEDATO.str(), "");
        EXPECT_EQ(p->W_REP, 0);
        EXPECT_EQ(p->HORASLAB, 0);
        EXPECT_EQ(p->MEMBER.VR_FIJO, 0);
        EXPECT_EQ(p->FILTRADO, "");
        EXPECT_EQ(p->QAGR.records(), 0);
        EXPECT_EQ(p->QAGR.buffer.HRS_PEN, 0);
        EXPECT_EQ(p->QDTRV.records(), 0);
    }
    {
        const policy::Lent<reported_values::Lq003> p;
        p->TBC.REVF_NOVEDAD = "S";
        p->TBC.DIASTOPE = 30;
        p->TBNGRUPO.CONCEPTO = "0030";
        p->TBNGRUPO.VALOR = 76190.48;
        p->I = 3;
        p->whrsPro = 0.5;
        p->QVAC.add();
    }
    const policy::Lent<reported_values::Lq003> p;
    EXPECT_TRUE(p->TBC.REVF_NOVEDAD.blank());
    EXPECT_EQ(p->TBC.DIASTOPE, 0);
    EXPECT_EQ(p->TBNGRUPO.CONCEPTO.str(), "");
    EXPECT_EQ(p->TBNGRUPO.VALOR, 0);
    EXPECT_EQ(p->I, 0);
    EXPECT_EQ(p->whrsPro, 1);  // a new one's own initial value, not zero
    EXPECT_EQ(p->QVAC.records(), 0);
}

}  // namespace lent_procedure_test
