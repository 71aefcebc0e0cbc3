/*
 * Tests the car catalog against the shipped data and against a short text full of mistakes.
 */
#include <gtest/gtest.h>

#include "menus/car_catalog.h"

TEST(CarCatalog, ShippedFileHoldsSixCarsWithTheirPrices) {
    const CarCatalog& catalog = CarCatalog::shipped();
    ASSERT_EQ(catalog.cars().size(), 6u);
    // The list index is the car number, so a price changed in the shipped file has to be changed
    // here too.
    const int prices[] = {0, 5000, 12000, 17500, 25000, 32000};
    for (int n = 0; n < 6; ++n) {
        ASSERT_NE(catalog.car(n), nullptr) << n;
        EXPECT_EQ(catalog.car(n)->price, prices[n]) << n;
        EXPECT_FALSE(catalog.car(n)->name.empty());
    }
    EXPECT_EQ(catalog.car(0)->name, "Ramp Rat");
    EXPECT_EQ(CarCatalog::priceCaption(5000), "price 5000$");
}

TEST(CarCatalog, BadLinesAndSectionsAreSkippedWithoutFailing) {
    const CarCatalog catalog = CarCatalog::parse(
        "stray = 1\n[car9]\nname = Ghost\n[car2]\nname = Tester\nprice = lots\ncolour = 1 0\n"
        "top_speed = 180 # fast\nbody = 4 1 2\n[carx]\n",
        "test.ini");
    // Only car2 is left: the stray line, car9 and carx are dropped. The unreadable price becomes
    // 0, and the top speed is read as 180 despite the remark behind it.
    ASSERT_EQ(catalog.cars().size(), 1u);
    const CarSpec* car = catalog.car(2);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "Tester");
    EXPECT_EQ(car->price, 0);
    EXPECT_EQ(car->topSpeed, 180);
    EXPECT_FLOAT_EQ(car->body.x, 4);
    EXPECT_EQ(catalog.car(0), nullptr);
    // A file that cannot be found gives an empty catalog, not an error.
    EXPECT_TRUE(CarCatalog::load("/nonexistent/cars.ini").cars().empty());
}
