// The generation controls "Controles de Autoliquidacion Integrada" (TOSK4:CTLGENMUA): the
// period's self-assessment rows, posted parafiscal movement and return lines side by side.
#pragma once

#include <array>
#include <string>

#include "data/weplo.h"
#include "integrated/registers/controlesmua.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace TOSK4 {

struct Ctlgenmua : rt::Window {
    Ctlgenmua();

    rt::CString<21> EMPLEADO;  // LOC:EMPLEADO, blank: every employee
    bool window_in_view = false;
    weplo::Frame frame;
    int rights_sum = 0;
    TableRows AMA_ROWS, MCN_ROWS, MUA_ROWS;
    // The three filters last applied ("Iniciar "), for AMA, MCN and MUA.
    std::array<std::string, 3> FILTERS;

    bool Init() override;
    void TakeAccepted(rt::Control& c) override;
    int Run(int number, int request);
    using rt::Window::Run;
    std::string employee_condition() const;
    std::string ama_filter() const;
    std::string mcn_filter() const;
    std::string mua_filter() const;
    // The three filters built from the fields and applied; the lists read again.
    void INICIAR();
    void load_lines();
};

}  // namespace TOSK4
