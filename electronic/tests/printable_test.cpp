// What the clerk reads of a kept document: its printable representation and its messages, with
// the office's dates (dd/mm/aaaa) and each incapacity by its kind.
#include "electronic/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "electronic/store.h"

namespace printable_test {

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(ElectronicPrintable, DatesAsTheOfficeWritesThemAndEachIncapacityByItsKind) {
    electronic::Stored d;
    d.number = "NE7";
    d.date = "2027-01-31";
    d.time = "10:15:00-05:00";
    d.xml =
        "<NominaIndividual><Periodo FechaLiquidacionInicio=\"2027-01-01\" "
        "FechaLiquidacionFin=\"2027-01-31\"/><Devengados><Incapacidades>"
        "<Incapacidad FechaInicio=\"2027-01-03\" FechaFin=\"2027-01-05\" Cantidad=\"3\" "
        "Tipo=\"1\" Pago=\"100000.00\"/>"
        "<Incapacidad FechaInicio=\"2027-01-07\" FechaFin=\"2027-01-07\" Cantidad=\"1\" "
        "Tipo=\"3\" Pago=\"100000.00\"/>"
        "</Incapacidades></Devengados></NominaIndividual>";
    const std::string page = joined(electronic::printable_lines(d));
    for (const char* part :
         {"Número NE7  generado el 31/01/2027 a las 10:15:00", "Periodo: 01/01/2027 a 31/01/2027",
          "Incapacidad de origen común (3 días)", "Incapacidad por accidente de trabajo (1 día)"})
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    EXPECT_EQ(page.find("2027-"), std::string::npos) << page;
    EXPECT_EQ(page.find("-05:00"), std::string::npos) << page;
}

// The service's answer and the earlier rejections the document keeps with ISO dates and times.
TEST(ElectronicPrintable, TheMessagesShownCarryTheOfficesDates) {
    electronic::Stored d;
    d.messages = "Procesado Correctamente.";
    d.history =
        "Hecho el 2027-01-31 a las 10:15:00-05:00 con el CUNE 0123456789abcdef…, "
        "rechazado: Regla: NIE024";
    EXPECT_EQ(electronic::shown_messages(d),
              "Procesado Correctamente.\nRechazos anteriores: Hecho el 31/01/2027 a las 10:15 con "
              "el CUNE 0123456789abcdef…, rechazado: Regla: NIE024");
}

}  // namespace printable_test
