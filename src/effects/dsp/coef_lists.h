// Lays groups of coefficient numbers end to end, in the order in which the writers of fixed sets take them.
#pragma once

#include <algorithm>

#include "effects/dsp/coef_groups.h"

namespace qvl::fx {

constexpr CoefList<1> ListOf(int coef) { return {coef}; }
constexpr CoefList<3> ListOf(SectionCoefs coefs) { return {coefs.b0, coefs.b1, coefs.a1}; }
constexpr CoefList<5> ListOf(BiquadCoefs coefs) { return {coefs.b0, coefs.b1, coefs.b2, coefs.a1, coefs.a2}; }

template <size_t N>
constexpr CoefList<N> ListOf(const CoefList<N>& list) {
  return list;
}

template <class... Groups>
constexpr auto Joined(const Groups&... groups) {
  CoefList<(std::tuple_size_v<decltype(ListOf(groups))> + ...)> list{};
  auto next = list.begin();
  ((next = std::ranges::copy(ListOf(groups), next).out), ...);
  return list;
}

}  // namespace qvl::fx
