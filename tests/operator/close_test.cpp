// Ending the board by its window's close button: the program ends and
// writes user.ini, as Esc does.
#include "operator/board_session.h"

namespace operatortest {
namespace {

TEST_F(BoardSession, CloseButtonEndsTheBoardAndWritesUserIni) {
    StartBoard();
    const TXWindow board = CloseStartupSettings();
    X().RequestClose(board);
    ASSERT_EQ(WaitBoardExit(), 0);
    const std::string ini = testsupport::ReadBytes(StartDir() / "user.ini");
    EXPECT_NE(ini.find(std::string("M\0O\0D\0E\0_\0S\0P\0E\0A\0K\0E\0R\0", 24)), std::string::npos)
        << "the keys written at the end";
}

} // namespace
} // namespace operatortest
