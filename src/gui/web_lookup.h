#pragma once
// Command 232: the shown position looked up in the public problem database
// whose query address is a setting, in the default browser.

#include <QUrl>
#include <string>

#include "board/chessboard.h"

// The query for the board in the database's notation ("wKg1%20wDd1%20sKg8
// ..."), appended to the address; an invalid QUrl when the address is not
// an http or https address.
QUrl WebDatabaseQueryUrl(const std::string& address, const TChessboard& board);

// Opens the query of the shown board in database 'P' (command 232);
// nothing is reported. Another database (command 233, 'Y') has no known
// query notation: a message says so.
void SearchWebDatabase(char code);
