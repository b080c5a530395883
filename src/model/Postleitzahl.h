#pragma once
// The school and its sites keep their postcode as a number, but a German postcode may begin with 0 (01067
// Dresden): wherever such a postcode is shown or exported it is written with this helper.
#include <QtCore/QString>

// Five digits with leading zeros (1067 gives "01067"); 0, the postcode not given, gives an empty text.
QString PLZAlsText(int plz);
