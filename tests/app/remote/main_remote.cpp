// main() of the tests of the remote control on the window: the program's own
// application object, which the routing of messages needs.
#include "remoteapplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    orvane::remote::RemoteApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
