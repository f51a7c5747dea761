// Upper tail probabilities of the distributions the analysis programs print beside their test
// statistics: chi-square, F, Student's t (two-sided) and the standard normal. Arguments out of
// range (df <= 0, a negative chi-square or F) give a probability of 1: no evidence.
#pragma once

namespace korva {

// P(X >= chi2) for X chi-square on df degrees of freedom.
double chi_square_upper_tail(double chi2, double df);

// P(X >= f) for X F-distributed on df1 and df2 degrees of freedom.
double f_upper_tail(double f, double df1, double df2);

// P(|T| >= |t|) for T Student's t on df degrees of freedom.
double t_two_sided_tail(double t, double df);

// P(Z >= z) for Z standard normal.
double normal_upper_tail(double z);

}  // namespace korva
