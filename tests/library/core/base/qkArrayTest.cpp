// Tests of the one- and two-dimensional array headers: ownership, resizing and release.
#include "qkArray1.h"
#include "qkMem.h"
#include "qmArray2.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(qkArray1, ResizeToZeroLeavesOutsideDataAloneAndMakesTheArrayEmptyAndOwning)
{
    uint16_t outside[3] = {1, 2, 3};
    qkArray1<uint16_t> array(outside, 3);
    EXPECT_FALSE(array.OwnsData());
    // Resizing to zero returns false although the array is properly emptied, so callers cannot
    // take false alone as a failure.
    EXPECT_FALSE(array.Resize(0));
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_TRUE(array.OwnsData());
    EXPECT_EQ(outside[2], 3);
}

TEST(qkArray1, ResizeAllocatesReallocatesKeepingElementsAndFrees)
{
    qkMem* mem = qkMem::Get();
    const uint64_t before = mem->GetCategoryBytes(0);
    {
        qkArray1<uint32_t> array;
        EXPECT_TRUE(array.OwnsData());
        ASSERT_TRUE(array.Resize(4));
        EXPECT_EQ(array.GetCount(), 4u);
        // Four elements of 4 bytes each make 16 bytes in category 0.
        EXPECT_EQ(mem->GetCategoryBytes(0), before + 16);
        for (uint32_t i = 0; i < 4; ++i)
            array[i] = 10 + i;
        uint32_t* data = array.GetData();
        EXPECT_TRUE(array.Resize(4));
        // An unchanged count keeps the same buffer, so pointers into it stay valid.
        EXPECT_EQ(array.GetData(), data);
        ASSERT_TRUE(array.Resize(100));
        // 100 × 4 = 400 bytes and not 416: the old block of 16 is no longer counted.
        EXPECT_EQ(mem->GetCategoryBytes(0), before + 400);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(array[i], 10 + i);
        ASSERT_TRUE(array.Resize(2));
        EXPECT_EQ(array.GetCount(), 2u);
        EXPECT_EQ(array[1], 11u);
        EXPECT_FALSE(array.Resize(0));
        EXPECT_EQ(mem->GetCategoryBytes(0), before);
        // Leaves a live buffer behind, so that the end of the scope has something to free.
        ASSERT_TRUE(array.Resize(3));
    }
    // The destructor frees owned data.
    EXPECT_EQ(mem->GetCategoryBytes(0), before);
}

TEST(qkArray1, ResizingOutsideDataCopiesItIntoAnOwnedBuffer)
{
    qkMem* mem = qkMem::Get();
    const uint64_t before = mem->GetCategoryBytes(0);
    uint8_t outside[4] = {7, 8, 9, 10};
    {
        qkArray1<uint8_t> array(outside, 4);
        ASSERT_TRUE(array.Resize(6));
        EXPECT_NE(array.GetData(), outside);
        EXPECT_TRUE(array.OwnsData());
        EXPECT_EQ(array[0], 7);
        EXPECT_EQ(array[3], 10);
        // Six bytes are counted for the new buffer; the caller's four never belonged to the
        // category.
        EXPECT_EQ(mem->GetCategoryBytes(0), before + 6);
        array.Free();
        EXPECT_EQ(array.GetData(), nullptr);
        EXPECT_TRUE(array.OwnsData());
    }
    EXPECT_EQ(mem->GetCategoryBytes(0), before);
    // The caller's bytes are intact after both the copy and the release.
    EXPECT_EQ(outside[0], 7);
}

TEST(qmArray2, ResizeUsesTheMathCategoryAndIndexesRowByRow)
{
    qkMem* mem = qkMem::Get();
    const uint64_t before = mem->GetCategoryBytes(21);
    {
        qmArray2<int16_t> grid;
        ASSERT_TRUE(grid.Resize(4, 3));
        // 4 × 3 cells of 2 bytes make 24 bytes.
        EXPECT_EQ(mem->GetCategoryBytes(21), before + 24);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                grid.At(x, y) = int16_t(x + 10 * y);
        // Column 1 of row 2 lies at 1 + 2 × 4 = 9 and holds 1 + 10 × 2 = 21.
        EXPECT_EQ(grid[1 + 2 * 4], 21);
        // The same number of cells keeps the buffer and takes the new dimensions.
        int16_t* data = grid.GetData();
        // 6 × 2 is 12 cells, as 4 × 3 was.
        ASSERT_TRUE(grid.Resize(6, 2));
        EXPECT_EQ(grid.GetData(), data);
        EXPECT_EQ(grid.GetWidth(), 6u);
        EXPECT_EQ(grid.GetHeight(), 2u);
        // A larger grid keeps the leading cells.
        ASSERT_TRUE(grid.Resize(10, 10));
        // Cells are kept by their flat index and not by their coordinates: the 21 written at (1,
        // 2) now stands at (9, 0), since a row has become ten cells wide.
        EXPECT_EQ(grid[9], 21);
        // 10 × 10 cells of 2 bytes make 200 bytes.
        EXPECT_EQ(mem->GetCategoryBytes(21), before + 200);
        // One zero dimension is enough to empty the grid, and the width of 0 shows that both are
        // cleared together.
        EXPECT_FALSE(grid.Resize(0, 5));
        EXPECT_EQ(grid.GetData(), nullptr);
        EXPECT_EQ(grid.GetWidth(), 0u);
        EXPECT_EQ(mem->GetCategoryBytes(21), before);
        ASSERT_TRUE(grid.Resize(2, 2));
    }
    EXPECT_EQ(mem->GetCategoryBytes(21), before);
}

TEST(qmArray2, FreeLeavesOutsideDataAloneAndEmptiesTheArray)
{
    uint8_t outside[6] = {1, 2, 3, 4, 5, 6};
    qmArray2<uint8_t> grid(outside, 3, 2);
    EXPECT_FALSE(grid.OwnsData());
    // Column 2 of row 1 is flat index 2 + 1 × 3 = 5, the last of the six bytes.
    EXPECT_EQ(grid.At(2, 1), 6);
    grid.Free();
    EXPECT_EQ(grid.GetData(), nullptr);
    EXPECT_EQ(grid.GetWidth(), 0u);
    EXPECT_EQ(grid.GetHeight(), 0u);
    EXPECT_TRUE(grid.OwnsData());
    EXPECT_EQ(outside[5], 6);
}
