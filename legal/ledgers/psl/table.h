// The movement table of the PSL ledger as its exporter declares it: found by its bare name
// on the connection of the PSL connection text (GLO:CONDYN), with the columns the export
// sets; every other column of PSL's own layout is the ledger's. Per thread, like every table.
#pragma once

#include <cstdint>

#include "runtime/outside.h"

namespace psl {

class PslCO_MOVIMENTRA : public rt::OutsideTable {
  public:
    double MENCOMPROBANTE = 0;  // decimal of 11 digits: the voucher's document number
    rt::String<6> MENFUENTE;
    std::int32_t MENLOTE = 0;
    rt::String<30> MENDIVISION;
    std::int32_t MENSECULINE = 0;  // 0 the header, the lines from 1
    std::int16_t MENPERIODO = 0;
    std::int16_t MENANO = 0;
    rt::String<2> MENCOMPANIA;
    rt::String<10> MENFECHCONT;  // dd/mm/yyyy
    rt::String<10> MENFECHTRAN;
    rt::String<1> MENOPERACION;  // "1" debit, "2" credit
    rt::String<16> MENCUENTA;
    rt::String<10> MENCODIELEM1;
    rt::String<15> MENCODIELEM2;
    rt::String<15> MENCODIELEM3;
    rt::String<15> MENCODIELEM4;
    std::int32_t MENIDENELEM1 = 0;
    std::int32_t MENIDENELEM2 = 0;
    std::int32_t MENIDENELEM3 = 0;
    std::int32_t MENIDENELEM4 = 0;
    std::int32_t MENIDENELEM5 = 0;
    rt::String<1> MENCONDETSALDELEM1;
    rt::String<1> MENCONDETSALDELEM2;
    rt::String<1> MENCONDETSALDELEM3;
    rt::String<1> MENCONDETSALDELEM4;
    rt::String<1> MENCONDETSALDELEM5;
    rt::DateTime MENFECHVENC{};
    rt::DateTime MENFECHINICDIFE{};
    double MENVALOMONELOCA = 0;  // always positive: the side is MENOPERACION
    rt::String<5> MENCODIMONEEXTR;
    double MENVALOMONEEXTR = 0;
    double MENTASACAMB = 0;
    double MENVALOBASERETEIVA = 0;
    std::int32_t MENDIASDIFE = 0;
    double MENTARIIVARETE = 0;
    std::int32_t MENSECUTRANTRIB = 0;
    double MENCANTIDAD = 0;
    std::int32_t MENIDENTIFICADOR = 0;
    std::int32_t MENPROYID = 0;
    rt::String<30> MENORIGEN;
    rt::String<1> MENESTADO;
    rt::String<10> MENCODITRIB;
    rt::String<20> MENIDENREGITRIB;
    rt::String<20> MENPROYECTO;
    rt::String<20> MENGEMELE1LIBRAUXI;
    rt::String<20> MENGEMELE2LIBRAUXI;
    rt::String<20> MENGEMELE3LIBRAUXI;
    rt::String<20> MENGEMELE4LIBRAUXI;
    rt::DateTime MENGEMELE5LIBRAUXI{};
    rt::String<100> MENMENSAJE;
    rt::String<30> MENCAMPO1;
    rt::String<30> MENCAMPO2;
    rt::String<30> MENCAMPO3;
    rt::String<30> MENCAMPO4;
    rt::String<30> MENCAMPO5;
    rt::String<1> MENTIPOMONE;
    rt::String<1> MENAJUSINFL;
    rt::String<255> MENCOMENTARIO;
    rt::String<10> MENPREFIJO;
    // Not unique: PSL keeps no batch, and a voucher exported again is written again.
    const rt::Key* MENLLAVE = nullptr;
    PslCO_MOVIMENTRA();
};
extern thread_local PslCO_MOVIMENTRA CO_MOVIMENTRA;

}  // namespace psl
