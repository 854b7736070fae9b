// Rows kept packed: each comes back into a buffer exactly as it was, whatever the buffer held.
#include "runtime/packed_rows.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/tables/emp.h"
#include "data/tables/fct.h"
#include "data/tables/mlq.h"
#include "runtime/dates.h"

namespace {

TEST(PackedRows, ARowComesBackExactlyAsItWasIntoAnyBufferOfItsTable) {
    EmpTable a, b;
    a.clear();
    a.EMPLEADO = "E001";      // a fixed text, blank-padded to its width
    a.NOMBRE = "José Ñañez";  // accents
    a.APELLIDO = "  ";        // blanks only: the cleared value already
    a.TIPO_NOM = "01  ";      // trailing blanks kept in a text of at most its width
    a.CCOSTO = " 10";         // a leading blank
    a.F_INGRESO = rt::make_date(2, 1, 2022);
    const rt::PackedRows packed(a);
    // The ground taken leaves the buffer as it was.
    EXPECT_EQ(a.EMPLEADO.str(), std::string("E001") + std::string(16, ' '));
    EXPECT_EQ(a.NOMBRE.clip(), "José Ñañez");
    const std::string row = packed.pack(a);
    EXPECT_LT(row.size(), 100u);

    // Into the same buffer dirtied, and into another buffer of the same table.
    const rt::RecordSnapshot want = a.snapshot();
    for (EmpTable* t : {&a, &b}) {
        t->clear();
        t->EMPLEADO = "X";
        t->CLASE_NOM = "99";
        t->F_INGRESO = rt::make_date(1, 1, 1999);
        packed.unpack(row, *t);
        EXPECT_EQ(t->snapshot(), want);
        EXPECT_EQ(t->TIPO_NOM.str(), "01  ");
        EXPECT_EQ(t->CLASE_NOM.str(), "");
    }
    // The cleared row packs to nothing and clears the buffer it comes back into.
    b.clear();
    const rt::RecordSnapshot cleared = b.snapshot();
    EXPECT_EQ(packed.pack(b), "");
    packed.unpack("", a);
    EXPECT_EQ(a.snapshot(), cleared);
}

TEST(PackedRows, NumbersDatesAndTimesComeBackToTheBit) {
    MlqTable a, b;
    a.clear();
    const rt::PackedRows packed(a);
    a.CNSMLQ = 2147483647;
    a.PRIORIDAD = -1;
    a.HORAS = -0.0;  // a negative zero is not the cleared 0
    a.VALOR = 1792048.125;
    a.CANTIDAD = std::nan("");
    a.F_LIQ = rt::DateTime{rt::make_date(31, 12, 2026), rt::Time::from_clock_number(360001)};
    a.APELLIDO = std::string(160, 'x');  // longer than a count's first byte
    const std::string row = packed.pack(a);
    b.VALOR = 5;
    b.F_LIQ = rt::DateTime{};
    packed.unpack(row, b);
    EXPECT_EQ(b.CNSMLQ, 2147483647);
    EXPECT_EQ(b.PRIORIDAD, -1);
    EXPECT_EQ(b.HORAS, 0.0);
    EXPECT_TRUE(std::signbit(b.HORAS));
    EXPECT_EQ(b.VALOR, 1792048.125);
    EXPECT_TRUE(std::isnan(b.CANTIDAD));
    EXPECT_EQ(b.F_LIQ, a.F_LIQ);
    EXPECT_EQ(b.APELLIDO.str(), std::string(160, 'x'));
    // A positive zero is the cleared value: it takes no cell.
    a.clear();
    a.HORAS = 0.0;
    EXPECT_EQ(packed.pack(a), "");
}

TEST(PackedRows, ARowLongerThanTheBufferItIsWrittenInComesBackWhole) {
    FctTable a, b;
    a.clear();
    const rt::PackedRows packed(a);
    std::string text;
    for (int i = 0; i < 12000; ++i) text += static_cast<char>('a' + i % 26);
    a.DETALLE = text;
    const std::string row = packed.pack(a);
    EXPECT_GT(row.size(), 12000u);
    packed.unpack(row, b);
    EXPECT_EQ(b.DETALLE.str(), text);
    EXPECT_EQ(b.snapshot(), a.snapshot());
    // A short row after it is packed to its own size.
    a.clear();
    a.DETALLE = "x";
    EXPECT_LT(packed.pack(a).size(), 16u);
}

}  // namespace
