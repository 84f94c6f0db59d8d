// Converting stored parameter lists to the current table of an algorithm.
#include <memory>

#include "DRAV/Algorithm/tests/AlgorithmFixture.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "platform/enums/Errval.h"

namespace {

// One stored parameter as the tests write and read it: its mode byte and 16-bit value.
struct IMAGE {
  u8 mode;
  s16 value;
};

class ConversionTest : public AlgorithmTest {
protected:
  // A stored list of count parameters; 24 bytes each when wide.
  std::unique_ptr<cCorvathFileStruct> Stored(u32 count, const std::vector<IMAGE>& images,
                                             bool wide = false) {
    auto file = std::make_unique<cCorvathFileStruct>();
    // TheWideFormatOfOldFilesIsRead expects the wide layout to be read from a version 17 file, and
    // the narrow one from version 18.
    file->SetFileVersion(wide ? 17 : 18);
    // The header count is the claimed parameter count, which tests may set above the number of
    // images actually written.
    cFileObjectHeader header(FILE_OBJECT_ALGORITHM_PARAMETERS, count, 0);
    // The placeholder reserves the header, and WriteHeader rewrites it once the end of the list is
    // known.
    EXPECT_EQ(0, header.WritePlaceholder(file.get()));
    for (const IMAGE& image : images) {
      u8 bytes[24] = {};
      if (wide) {
        // Wide images hold the mode at byte 5 and the value at bytes 8 and 9; narrow ones at byte
        // 0 and bytes 2 and 3. All other bytes stay zero.
        bytes[5] = image.mode;
        PutLittleS16(bytes + 8, image.value);
      } else {
        bytes[0] = image.mode;
        PutLittleS16(bytes + 2, image.value);
      }
      EXPECT_EQ(0, file->Write(bytes, wide ? 24 : 4));
    }
    EXPECT_EQ(0, header.WriteHeader(file.get()));
    // The file is rewound so that ConvertParameters reads from the header.
    EXPECT_EQ(0, file->SetPosition(0));
    return file;
  }

  // The converted images (mode, value), or the error.
  ERRVAL Convert(cCorvathFileStruct* source, const ALG_CONVERSION_RECORD* record,
                 std::vector<IMAGE>* images) {
    auto out = std::make_unique<cCorvathFileStruct>();
    const ERRVAL err = cAlgorithm::ConvertParameters(source, out.get(), &description, record);
    if (err != 0) return err;
    EXPECT_EQ(0, out->SetPosition(0));
    cFileObjectHeader header;
    EXPECT_EQ(0, header.TestHeader(out.get(), FILE_OBJECT_ALGORITHM_PARAMETERS));
    // The header counts every row of the current table, and its end must equal the file size.
    EXPECT_EQ(rows.size(), header.GetA());
    EXPECT_EQ(out->GetSize(), header.GetEnd());
    while (out->GetPosition() < out->GetSize()) {
      u8 bytes[4];
      EXPECT_EQ(0, out->Read(bytes, 4));
      // The converted list is read as narrow 4-byte images.
      images->push_back({bytes[0], GetLittleS16(bytes + 2)});
    }
    return 0;
  }

  static std::vector<std::pair<u8, s16>> Pairs(const std::vector<IMAGE>& images) {
    std::vector<std::pair<u8, s16>> pairs;
    for (const IMAGE& i : images) pairs.emplace_back(i.mode, i.value);
    return pairs;
  }
};

// Rows: 0 (max 100, default 10), 1 (20), 2 never stored (30), 3 (40).
TEST_F(ConversionTest, ARecordMovesCopiesAndScalesTheStoredValues) {
  // Each entry gives the stored index, the row it moves to, the kind of conversion and the factor.
  ALG_CONVERSION_ENTRY entries[] = {
      {0, 3, CONVERSION_COPY, 0.0},
      {1, 0, CONVERSION_POWER_LAW, 2.0},
      {3, 1, CONVERSION_POWER_LAW, 0.5},
      {7, 1, CONVERSION_COPY, 0.0},  // no such stored parameter
      {3, 9, CONVERSION_COPY, 0.0},  // no such row
  };
  ALG_CONVERSION_RECORD record = {6, 5, entries};
  // The never-stored position holds nothing in the file.
  auto source = Stored(4, {{1, 77}, {2, 25}, {3, 50}});
  std::vector<IMAGE> images;
  ASSERT_EQ(0, Convert(source.get(), &record, &images));
  // 25 of 100 with factor 2 becomes trunc(100 * 0.5 + 0.5) = 50; 50 with factor 0.5
  // becomes trunc(100 * 0.25 + 0.5) = 25; row 1... takes old 3; unmapped rows keep their
  // defaults with a zero mode byte.
  EXPECT_EQ(Pairs(images), (std::vector<std::pair<u8, s16>>{{2, 50}, {3, 25}, {1, 77}}));
}

TEST_F(ConversionTest, TheWideFormatOfOldFilesIsRead) {
  ALG_CONVERSION_ENTRY entries[] = {{0, 0, CONVERSION_COPY, 0.0}, {3, 3, CONVERSION_COPY, 0.0}};
  ALG_CONVERSION_RECORD record = {6, 2, entries};
  auto source = Stored(4, {{5, -3}, {6, 99}, {7, 12}}, true);
  std::vector<IMAGE> images;
  ASSERT_EQ(0, Convert(source.get(), &record, &images));
  // Old 0 (5, -3) stays in row 0 with its sign, and old 3 (7, 12) is copied to row 3. Unmapped row
  // 1 gets its default 20 with mode 0.
  EXPECT_EQ(Pairs(images), (std::vector<std::pair<u8, s16>>{{5, -3}, {0, 20}, {7, 12}}));
}

TEST_F(ConversionTest, WithoutARecordTheImagesAreCopiedAsFarAsBothListsGo) {
  // Two stored images fill rows 0 and 1; row 3 lies beyond the source and takes its default 40
  // with mode 0.
  auto shorter = Stored(2, {{1, 11}, {2, 22}});
  std::vector<IMAGE> images;
  ASSERT_EQ(0, Convert(shorter.get(), nullptr, &images));
  EXPECT_EQ(Pairs(images), (std::vector<std::pair<u8, s16>>{{1, 11}, {2, 22}, {0, 40}}));

  // Six parameters, of which position 2 is never stored, give images 1 to 5 at positions 0, 1, 3,
  // 4 and 5. Rows 0, 1 and 3 take the values at those same positions, and the rest are dropped.
  auto longer = Stored(6, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  images.clear();
  ASSERT_EQ(0, Convert(longer.get(), nullptr, &images));
  EXPECT_EQ(Pairs(images), (std::vector<std::pair<u8, s16>>{{1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(ConversionTest, ACountBeyondWhatTheImageHoldsIsAReadErrorNotAnOverrun) {
  // Each count claims more images than the file holds (5 needs four), so reading must fail with
  // ERRVAL_IMAGE_TOO_BIG even for counts near the u32 limit.
  for (u32 count : {5u, 0x10000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    auto source = Stored(count, {{1, 1}, {2, 2}, {3, 3}});
    std::vector<IMAGE> images;
    EXPECT_EQ(ERRVAL_IMAGE_TOO_BIG, Convert(source.get(), nullptr, &images));
  }
  auto other = std::make_unique<cCorvathFileStruct>();
  // A file whose object is a program rather than a parameter list yields ERRVAL_NOT_FOUND.
  cFileObjectHeader program(FILE_OBJECT_PROGRAM, 0, 0);
  ASSERT_EQ(0, program.WritePlaceholder(other.get()));
  ASSERT_EQ(0, other->SetPosition(0));
  std::vector<IMAGE> images;
  EXPECT_EQ(ERRVAL_NOT_FOUND, Convert(other.get(), nullptr, &images));
}

TEST_F(ConversionTest, APowerLawWithoutAUsableLawKeepsTheValue) {
  // With a zero maximum, row 0 has no usable scale for the power law.
  rows[0].maximum = 0;  // a zero maximum
  const struct {
    const char* name;
    u32 newIndex;
    double factor;
    s16 stored;
    s16 converted;
  } cases[] = {
      {"negative value", 1, 2.0, -25, -25},
      {"zero value", 1, 2.0, 0, 0},
      {"zero factor", 1, 0.0, 25, 25},
      {"negative factor", 1, -2.0, 25, 25},
      {"zero maximum", 0, 2.0, 25, 25},
      {"above the maximum", 1, 0.01, 1000, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ALG_CONVERSION_ENTRY entry = {0, c.newIndex, CONVERSION_POWER_LAW, c.factor};
    ALG_CONVERSION_RECORD record = {6, 1, &entry};
    auto source = Stored(1, {{0, c.stored}});
    std::vector<IMAGE> images;
    ASSERT_EQ(0, Convert(source.get(), &record, &images));
    // Row 0's image is first and row 1's second, since both come before the never-stored row.
    EXPECT_EQ(c.converted, images[c.newIndex == 0 ? 0 : 1].value);
  }
}

TEST_F(ConversionTest, AConvertedListRestoresIntoTheAlgorithm) {
  ALG_CONVERSION_ENTRY entry = {0, 1, CONVERSION_COPY, 0.0};
  ALG_CONVERSION_RECORD record = {6, 1, &entry};
  auto source = Stored(1, {{0, 66}});
  auto converted = std::make_unique<cCorvathFileStruct>();
  // The list is converted before the algorithm is built, so restoring tests the converted layout
  // against a freshly started algorithm.
  ASSERT_EQ(0, cAlgorithm::ConvertParameters(source.get(), converted.get(), &description, &record));
  ASSERT_EQ(0, BuildAndStart());
  ASSERT_EQ(0, converted->SetPosition(0));
  ASSERT_EQ(0, algorithm.RestoreParameters(converted.get()));
  EXPECT_EQ(66, algorithm.FetchParameterPointer(1)->GetValue());
  // Row 0 was not mapped by the record, so it holds its default of 10 after the restore.
  EXPECT_EQ(10, algorithm.FetchParameterPointer(0)->GetValue());

  auto saved = std::make_unique<cCorvathFileStruct>();
  ASSERT_EQ(0, algorithm.SaveParameters(saved.get()));
  // Saving the restored values gives a file of the converted size, so the converter writes the
  // layout that SaveParameters writes.
  EXPECT_EQ(converted->GetSize(), saved->GetSize());
}

}  // namespace
