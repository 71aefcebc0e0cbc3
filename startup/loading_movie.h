#pragma once
// The shipped start-up movie, played full screen on black until it ends or a tap cancels it.
class LoadingMovie {
public:
    static void play();
};
