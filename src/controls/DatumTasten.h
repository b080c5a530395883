#pragma once
// Dates typed key by key into a date spin box as the user writes them, "31.07.2016": the spin box moves on to the
// next section by itself once a section is full, and would take the separator typed after it as a step to the
// section after that, so that the month went into the year. The separator that follows a section the box has just
// left by itself is taken as that step, already done.
class QDateTimeEdit;

void DatumTastenWieGetippt(QDateTimeEdit& edit);
