// The month names: the calendar's title and the date beside the Change File
// Date dialog's check box both show them.
#pragma once

inline constexpr char MonthNames[12][10] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
