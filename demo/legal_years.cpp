#include "demo/legal_years.h"

#include <string>

#include "demo/company.h"

namespace demo {

namespace {

// Each year's legal minimum monthly wage and transport subsidy, fixed by the national
// government's decrees of the December before (those of 2011 in January), and the tax value
// unit of the DIAN's yearly resolution (art. 868 of the tax statute), 0 before 2006, when
// the unit did not exist yet.
struct PastYear {
    int year;
    double wage, transport, uvt;
    const char* wage_decree;
    const char* transport_decree;
};
constexpr PastYear kPastYears[] = {
    {2000, 260100, 26413, 0, "Decreto 2647 de 1999", "Decreto 2648 de 1999"},
    {2001, 286000, 30000, 0, "Decreto 2579 de 2000", "Decreto 2580 de 2000"},
    {2002, 309000, 34000, 0, "Decreto 2910 de 2001", "Decreto 2911 de 2001"},
    {2003, 332000, 37500, 0, "Decreto 3232 de 2002", "Decreto 3231 de 2002"},
    {2004, 358000, 41600, 0, "Decreto 3770 de 2003", "Decreto 3771 de 2003"},
    {2005, 381500, 44500, 0, "Decreto 4360 de 2004", "Decreto 4361 de 2004"},
    {2006, 408000, 47700, 20000, "Decreto 4686 de 2005", "Decreto 4687 de 2005"},
    {2007, 433700, 50800, 20974, "Decreto 4580 de 2006", "Decreto 4581 de 2006"},
    {2008, 461500, 55000, 22054, "Decreto 4965 de 2007", "Decreto 4966 de 2007"},
    {2009, 496900, 59300, 23763, "Decreto 4868 de 2008", "Decreto 4869 de 2008"},
    {2010, 515000, 61500, 24555, "Decreto 5053 de 2009", "Decreto 5054 de 2009"},
    {2011, 535600, 63600, 25132, "Decreto 033 de 2011", "Decreto 034 de 2011"},
    {2012, 566700, 67800, 26049, "Decreto 4919 de 2011", "Decreto 4963 de 2011"},
    {2013, 589500, 70500, 26841, "Decreto 2738 de 2012", "Decreto 2739 de 2012"},
    {2014, 616000, 72000, 27485, "Decreto 3068 de 2013", "Decreto 3069 de 2013"},
    {2015, 644350, 74000, 28279, "Decreto 2731 de 2014", "Decreto 2732 de 2014"},
    {2016, 689455, 77700, 29753, "Decreto 2552 de 2015", "Decreto 2553 de 2015"},
    {2017, 737717, 83140, 31859, "Decreto 2209 de 2016", "Decreto 2210 de 2016"},
    {2018, 781242, 88211, 33156, "Decreto 2269 de 2017", "Decreto 2270 de 2017"},
    {2019, 828116, 97032, 34270, "Decreto 2451 de 2018", "Decreto 2452 de 2018"},
    {2020, 877803, 102854, 35607, "Decreto 2360 de 2019", "Decreto 2361 de 2019"},
    {2021, 908526, 106454, 36308, "Decreto 1785 de 2020", "Decreto 1786 de 2020"},
    {2022, 1000000, 117172, 38004, "Decreto 1724 de 2021", "Decreto 1725 de 2021"},
    {2023, 1160000, 140606, 42412, "Decreto 2613 de 2022", "Decreto 2614 de 2022"},
};

}  // namespace

bool put_past_legal_years(long& rows) {
    for (const PastYear& y : kPastYears) {
        const std::string year = std::to_string(y.year);
        if (!put_yearly_value(
                year, "SALARIOS", y.wage, y.wage, y.wage,
                std::string("Salario mínimo mensual legal (") + y.wage_decree + ")") ||
            !put_yearly_value(year, "SUBTRANSP", y.transport, 0, 0,
                              std::string("Subsidio de transporte (") + y.transport_decree + ")")) {
            return false;
        }
        rows += 2;
        if (y.uvt <= 0) continue;
        if (!put_yearly_value(year, "UVT", y.uvt, 0, 0, "Unidad de valor tributario")) return false;
        ++rows;
    }
    return true;
}

}  // namespace demo
