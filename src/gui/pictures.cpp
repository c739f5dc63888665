/*
 * Paints the window's pictures in code and hands them out by number or by figure code. The first
 * call of Store() builds a TPictureStore, whose constructor runs the Make functions and fills two
 * maps; Picture, SquareImage and OwnBoardLook then only read from these. PromotionPreviewPicture
 * keeps a separate map that grows as men are asked for. The lookups return references into maps
 * from which nothing is erased, so a caller may hold on to them. QPixmap needs a running GUI
 * application, so none of the lookups may be called before that exists.
 */
#include "gui/pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <map>
#include <utility>

namespace {

// Unpacks a colour written as 0xRRGGBB: 0xF0D9B5 gives red 240, green 217 and blue 181.
QColor Rgb(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

const QColor kInk(40, 40, 40);
const QColor kGreen(34, 160, 60);
const QColor kBlue(40, 90, 200);
const QColor kGrey(150, 150, 150);
const QColor kRed(210, 40, 40);
const QColor kOrange(230, 140, 30);

QFont GlyphFont(int pixelSize) {
  QFont font("DejaVu Sans");
  // The size is in pixels, not points, so a glyph keeps fitting its fixed tile whatever the
  // resolution of the screen.
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QPixmap Blank(int width, int height, const QColor& fill = Qt::white) {
  QPixmap pixmap(width, height);
  // A new QPixmap has undefined content until it is filled. The fill is opaque, so the corners
  // around rounded or slanted shapes show this colour and are not see-through.
  pixmap.fill(fill);
  return pixmap;
}

// The chess glyphs: U+2654 white king .. U+265F black pawn. Every man is
// drawn from the solid glyph; a White man is filled white and outlined by
// its hollow glyph, so both colours read well on either square.
char16_t SolidGlyph(std::uint8_t kind) {
  switch (kind) {
    case KIND_KING:
      return u'\u265A';
    case KIND_QUEEN:
      return u'\u265B';
    case KIND_ROOK:
      return u'\u265C';
    case KIND_BISHOP:
      return u'\u265D';
    case KIND_KNIGHT:
      return u'\u265E';
    case KIND_PAWN:
      return u'\u265F';
    default:
      // Zero means no glyph; DrawMan tests for it and draws nothing.
      return 0;
  }
}

// Centres one man in the box. It changes the painter's font and pen and does not restore them, so
// callers set their own again before drawing text or lines afterwards.
void DrawMan(QPainter& painter, const QRect& box, TFigureCode code, int pixelSize) {
  const char16_t solid = SolidGlyph(KindOf(code));
  // EMPTY and codes without a known kind or colour leave the box as it was, which is how
  // MakeManTile also yields plain empty squares.
  if (!solid || !(IsWhite(code) || IsBlack(code))) return;
  painter.setFont(GlyphFont(pixelSize));
  if (IsWhite(code)) {
    // The order matters: the solid glyph lays down the white body first, and the black outline
    // goes on top. The other way round the body would cover the inner lines.
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(solid)));
    painter.setPen(Qt::black);
    // The hollow glyphs lie six code points below the solid ones: the king U+265A minus 6 is
    // U+2654, the pawn U+265F minus 6 is U+2659.
    painter.drawText(box, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(solid - 6))));
  } else {
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(solid)));
  }
}

// One man drawn on a 50-pixel tile of the colour.
QPixmap MakeManTile(TFigureCode code, const QColor& fill) {
  QPixmap pixmap = Blank(50, 50, fill);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The box is moved down by one pixel against the tile, which shifts the centred glyph by the
  // same amount.
  DrawMan(painter, QRect(0, 1, 50, 50), code, 42);
  return pixmap;
}

// The eight bold labels of a board side, the i-th in box(i) reading text(i).
template <class Box, class Text>
QPixmap MakeBoardLabels(int width, int height, Box box, Text text) {
  QPixmap pixmap = Blank(width, height);
  QPainter painter(&pixmap);
  QFont font = GlyphFont(15);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kInk);
  // Box and text are both called with the position along the side, counted from the left or the
  // top. Turning the board therefore changes only the text, not the boxes.
  for (int i = 0; i < 8; ++i) painter.drawText(box(i), Qt::AlignCenter, text(i));
  return pixmap;
}

QPixmap MakeSquare(TFigureCode code, bool light) {
  return MakeManTile(code, Rgb(light ? LIGHT_SQUARE_RGB : DARK_SQUARE_RGB));
}

// Unflipped, position 0 reads 'a'; flipped it reads 'h', since 7 - 0 = 7. Eight boxes of 50 make
// 400 pixels, 3 more than the strip is wide, but the last letter is centred near x = 375 and still
// fits.
QPixmap MakeFileLetters(bool flipped) {
  return MakeBoardLabels(
      397, 38, [](int i) { return QRect(50 * i, 2, 50, 30); },
      [flipped](int i) { return QString(QChar(static_cast<char>('a' + (flipped ? 7 - i : i)))); });
}

// The top label is 8 on an unflipped board and 1 on a flipped one. As with the file letters, the
// last box runs a little past the strip (400 against 395) without cutting its centred digit.
QPixmap MakeRankNumbers(bool flipped) {
  return MakeBoardLabels(
      28, 395, [](int i) { return QRect(0, 50 * i, 28, 50); },
      [flipped](int i) { return QString::number(flipped ? i + 1 : 8 - i); });
}

QPixmap MakePromotionPreview(TFigureCode man) { return MakeManTile(man, QColor(255, 236, 150)); }

// A pawn reaching rank 8 is White's and one reaching rank 1 is Black's, so the rank alone settles
// the colour of the queen shown.
QPixmap MakePromotion(bool rank8) { return MakePromotionPreview(rank8 ? WHITE_QUEEN : BLACK_QUEEN); }

// Six columns of 32 pixels, one for each kind, with the White men in the upper row and the Black
// men in the lower.
QPixmap MakePalette(bool setup) {
  QPixmap pixmap = Blank(193, 55, QColor(235, 227, 195));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  static constexpr std::uint8_t kinds[6] = {KIND_KING, KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT, KIND_PAWN};
  for (int column = 0; column < 6; ++column) {
    DrawMan(painter, QRect(32 * column, 0, 32, 28), static_cast<TFigureCode>(WHITE | kinds[column]), 25);
    DrawMan(painter, QRect(32 * column, 27, 32, 28), static_cast<TFigureCode>(BLACK | kinds[column]), 25);
  }
  painter.setPen(QColor(190, 180, 150));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 192 x 54 puts
  // the frame exactly on the edge of the 193 x 55 pixmap.
  painter.drawRect(0, 0, 192, 54);
  // Painting has to end here because the pixmap may serve as the source of the faded copy below.
  painter.end();
  if (setup) return pixmap;
  // Outside setup mode the palette is only a reminder: faded.
  QPixmap faded = Blank(193, 55);
  QPainter fader(&faded);
  // At 0.35 over white each channel keeps about a third of its distance from 255: the ground's
  // blue of 195 becomes 255 - 0.35 * 60 = 234.
  fader.setOpacity(0.35);
  fader.drawPixmap(0, 0, pixmap);
  return faded;
}

// A thick arrow along an arc, for undo (to the left) and redo (to the right).
QPixmap MakeTurnArrow(int size, bool left, const QColor& colour) {
  QPixmap pixmap = Blank(size, size);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shape below is laid out for the left arrow. For the right one, x is mapped to size - x;
  // the shift is needed because the mirroring alone would move everything to negative x, outside
  // the pixmap.
  if (!left) {
    painter.translate(size, 0);
    painter.scale(-1, 1);
  }
  // The coordinates are laid out on a 29-pixel grid and scaled from there, so size 29 gives s = 1
  // and size 31 about 1.07.
  const double s = size / 29.0;
  QPen pen(colour, 3.5 * s, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  // Qt counts arc angles in sixteenths of a degree, from three o'clock and counterclockwise. The
  // arc starts at 150 degrees, at the upper left where the arrowhead sits, and runs 240 degrees
  // clockwise over the top to the bottom.
  painter.drawArc(QRectF(6 * s, 7 * s, 18 * s, 16 * s), 150 * 16, -240 * 16);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(QPolygonF({QPointF(1 * s, 9 * s), QPointF(11 * s, 5 * s), QPointF(9 * s, 16 * s)}));
  return pixmap;
}

QPixmap MakeProblemArrow(bool next) {
  QPixmap pixmap = Blank(29, 29);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kBlue, 1));
  painter.setBrush(QColor(225, 235, 252));
  painter.drawRoundedRect(QRectF(1.5, 1.5, 26, 26), 5, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBlue);
  // The two triangles mirror each other about x = 14.5, the middle of the 29-pixel button.
  if (next)
    painter.drawPolygon(QPolygonF({QPointF(10, 7), QPointF(21, 14.5), QPointF(10, 22)}));
  else
    painter.drawPolygon(QPolygonF({QPointF(19, 7), QPointF(8, 14.5), QPointF(19, 22)}));
  return pixmap;
}

QPixmap MakeOptions() {
  QPixmap pixmap = Blank(26, 26);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // With the origin in the middle, each turn of the painter goes round the centre of the wheel.
  painter.translate(13, 13);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(100, 110, 125));
  // Eight turns of 45 degrees make a full circle, one tooth each. The teeth reach from radius 12
  // in to 6, so the disc of radius 8.5 drawn afterwards covers their inner ends and joins them;
  // the white hole must come last.
  for (int i = 0; i < 8; ++i) {
    painter.drawRect(QRectF(-2.5, -12, 5, 6));
    painter.rotate(45);
  }
  painter.drawEllipse(QPointF(0, 0), 8.5, 8.5);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(0, 0), 3.5, 3.5);
  return pixmap;
}

// A floppy disk with its upper right corner cut off. Unsaved changes show twice, by the blue body
// instead of grey and by the red dot at the lower right.
QPixmap MakeSave(bool changed) {
  QPixmap pixmap = Blank(33, 33);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor body = changed ? QColor(40, 90, 200) : QColor(160, 165, 175);
  QPainterPath disk;
  disk.moveTo(4, 4);
  disk.lineTo(24, 4);
  disk.lineTo(29, 9);
  disk.lineTo(29, 29);
  disk.lineTo(4, 29);
  disk.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(body);
  painter.drawPath(disk);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(9, 4, 13, 8));
  painter.drawRect(QRectF(8, 18, 17, 11));
  painter.setBrush(body);
  // The slot is painted in the body colour over the white shutter, so it looks like an opening and
  // follows the changed or unchanged colour.
  painter.drawRect(QRectF(18, 5, 3, 6));
  if (changed) {
    painter.setBrush(kRed);
    painter.drawEllipse(QPointF(27, 27), 4.5, 4.5);
  }
  return pixmap;
}

// The start button: a round face with a sign; the colour tells what the
// store knows of the shown position.
QPixmap MakeStartFace(const QColor& colour, int sign) {
  QPixmap pixmap = Blank(51, 39);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour.darker(130), 1.5));
  painter.setBrush(colour);
  // The face spans y = 3 to 31, so the signs are centred near y = 17 and a white strip stays free
  // below it.
  painter.drawRoundedRect(QRectF(3, 3, 45, 28), 8, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  switch (sign) {
    case 0:  // play
      painter.drawPolygon(QPolygonF({QPointF(19, 9), QPointF(33, 17), QPointF(19, 25)}));
      break;
    case 1:  // stop
      painter.drawRect(QRectF(19, 10, 13, 13));
      break;
    // The triangle sits 5 pixels further left than in the plain play sign to make room for the
    // tick.
    default: {  // play with a tick: something is known
      painter.drawPolygon(QPolygonF({QPointF(14, 9), QPointF(27, 17), QPointF(14, 25)}));
      painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(31, 18), QPointF(35, 23));
      painter.drawLine(QPointF(35, 23), QPointF(42, 11));
      break;
    }
  }
  return pixmap;
}

QPixmap MakePaused() {
  QPixmap pixmap = Blank(34, 34);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kOrange);
  painter.drawEllipse(QRectF(2, 2, 30, 30));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(11, 10, 4, 14));
  painter.drawRect(QRectF(19, 10, 4, 14));
  return pixmap;
}

QPixmap MakeTag() {
  QPixmap pixmap = Blank(31, 33);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tag;
  tag.moveTo(4, 5);
  tag.lineTo(16, 5);
  tag.lineTo(28, 17);
  tag.lineTo(17, 28);
  tag.lineTo(4, 16);
  tag.closeSubpath();
  painter.setPen(QPen(QColor(160, 110, 30), 1.5));
  painter.setBrush(QColor(245, 200, 90));
  painter.drawPath(tag);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(10, 11), 2.5, 2.5);
  return pixmap;
}

QPixmap MakeThreads(bool adjustable) {
  QPixmap pixmap = Blank(28, 33);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor chip = adjustable ? QColor(70, 80, 95) : QColor(175, 178, 185);
  painter.setPen(QPen(chip, 1.5));
  // The four pins on each edge stand 4 pixels apart: p is 8, 12, 16 and 20, and the side pins are
  // set 2.5 lower to suit the taller body.
  for (int i = 0; i < 4; ++i) {
    const double p = 8 + 4 * i;
    painter.drawLine(QPointF(p, 2), QPointF(p, 6));
    painter.drawLine(QPointF(p, 27), QPointF(p, 31));
    painter.drawLine(QPointF(1, p + 2.5), QPointF(5, p + 2.5));
    painter.drawLine(QPointF(23, p + 2.5), QPointF(27, p + 2.5));
  }
  painter.setBrush(adjustable ? QColor(235, 238, 242) : QColor(245, 245, 245));
  // The body comes after the pins and uses the same pen, so its outline covers the ends where they
  // meet it.
  painter.drawRoundedRect(QRectF(5, 6, 18, 21), 2, 2);
  return pixmap;
}

QPixmap MakeThreadArrows() {
  QPixmap pixmap = Blank(10, 11);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawPolygon(QPolygonF({QPointF(5, 0), QPointF(9.5, 4.5), QPointF(0.5, 4.5)}));
  painter.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(9.5, 6.5), QPointF(0.5, 6.5)}));
  return pixmap;
}

QPixmap MakePliesArrow(bool setup) {
  QPixmap pixmap = Blank(22, 30);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Blue marks the arrows in setup mode; outside it they are pale grey.
  painter.setBrush(setup ? kBlue : QColor(200, 200, 205));
  painter.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(18, 12), QPointF(4, 12)}));
  painter.drawPolygon(QPolygonF({QPointF(11, 27), QPointF(18, 18), QPointF(4, 18)}));
  return pixmap;
}

QPixmap MakeCommentMark() {
  QPixmap pixmap = Blank(18, 15);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1.5, 1.5, 15, 9), 3, 3);
  bubble.moveTo(4, 10);
  bubble.lineTo(4, 14);
  bubble.lineTo(8, 10);
  painter.setPen(QPen(QColor(160, 110, 30), 1));
  painter.setBrush(QColor(255, 236, 150));
  painter.drawPath(bubble.simplified());
  return pixmap;
}

QPixmap MakeVariantMarker() {
  QPixmap pixmap = Blank(13, 13);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(120, 60, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(3, 11), QPointF(3, 2));
  painter.drawLine(QPointF(3, 7), QPointF(10, 2));
  painter.setBrush(QColor(120, 60, 170));
  painter.drawEllipse(QPointF(3, 11), 1.5, 1.5);
  return pixmap;
}

// Face 0 is a tick on green, 1 an exclamation mark on orange, and any other value a dash on grey.
QPixmap MakeMainVariantMarker(int face) {
  QPixmap pixmap = Blank(16, 16);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = face == 0 ? kGreen : face == 1 ? kOrange : kGrey;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(1, 1, 14, 14));
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  if (face == 0) {
    painter.drawLine(QPointF(4.5, 8.5), QPointF(7, 11));
    painter.drawLine(QPointF(7, 11), QPointF(11.5, 5));
  } else if (face == 1) {
    painter.drawLine(QPointF(8, 4), QPointF(8, 9));
    // With a round cap and a pen 2 wide, a single point comes out as the dot of the exclamation
    // mark.
    painter.drawPoint(QPointF(8, 12));
  } else {
    painter.drawLine(QPointF(5, 8), QPointF(11, 8));
  }
  return pixmap;
}

// The "hand" that switches setup mode: a palm with four fingers and a thumb.
QPixmap MakeSetupTool(bool on) {
  QPixmap pixmap = Blank(34, 38);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Setup mode shows as a pale blue ground and stronger hand colours. The ground must be painted
  // before the hand, which lies on it.
  if (on) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 232, 252));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 33, 37), 5, 5);
  }
  const QColor skin = on ? QColor(245, 200, 160) : QColor(225, 215, 205);
  const QColor line = on ? QColor(150, 90, 50) : QColor(150, 140, 130);
  painter.setPen(QPen(line, 1.2));
  painter.setBrush(skin);
  QPainterPath hand;
  // The fingers are 4.5 wide at steps of 5, leaving half a pixel between them; the first and the
  // last begin 3 pixels lower than the middle two.
  for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(8 + 5 * i, 5 + (i == 0 || i == 3 ? 3 : 0), 4.5, 18), 2.2, 2.2);
  hand.addRoundedRect(QRectF(8, 16, 19.5, 16), 5, 5);
  QPainterPath thumb;
  thumb.moveTo(9, 26);
  thumb.lineTo(3, 18);
  thumb.lineTo(6, 16);
  thumb.lineTo(12, 22);
  thumb.closeSubpath();
  painter.drawPath(hand.united(thumb));
  return pixmap;
}

QPixmap MakeLoadingPicture() {
  QPixmap pixmap = Blank(332, 480, QColor(173, 216, 230));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Rank 0 is drawn at the bottom, hence 7 - rank. An odd sum of file and rank is a light square:
  // a1 gives 0 and is dark, h1 gives 7 and is light.
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file)
      painter.fillRect(QRect(6 + 40 * file, 80 + 40 * (7 - rank), 40, 40),
                       Rgb(((file + rank) & 1) ? LIGHT_SQUARE_RGB : DARK_SQUARE_RGB));
  // The men are placed by column and by row from the top: the black king on e8, the white king on
  // f6 (row 2 is rank 6) and the white rook on a8.
  DrawMan(painter, QRect(6 + 40 * 4, 80, 40, 40), BLACK_KING, 34);
  DrawMan(painter, QRect(6 + 40 * 5, 80 + 40 * 2, 40, 40), WHITE_KING, 34);
  DrawMan(painter, QRect(6 + 40 * 0, 80, 40, 40), WHITE_ROOK, 34);
  QFont font = GlyphFont(30);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(40, 60, 110));
  painter.drawText(QRect(0, 20, 332, 44), Qt::AlignCenter, "Tessarine");
  return pixmap;
}

// Holds the finished pictures: one map by picture number, the other by figure code and square
// colour, where true means a light square. Everything is drawn in the constructor, so the first
// lookup bears the whole cost and later ones are plain searches.
struct TPictureStore {
  std::map<int, QPixmap> m_mapPictures;
  std::map<std::pair<TFigureCode, bool>, QPixmap> m_mapSquares;

  TPictureStore() {
    m_mapPictures[PIC_FILE_LETTERS] = MakeFileLetters(false);
    m_mapPictures[PIC_FILE_LETTERS_FLIPPED] = MakeFileLetters(true);
    m_mapPictures[PIC_RANK_NUMBERS] = MakeRankNumbers(false);
    m_mapPictures[PIC_RANK_NUMBERS_FLIPPED] = MakeRankNumbers(true);
    m_mapPictures[PIC_PROMOTION_RANK1] = MakePromotion(false);
    m_mapPictures[PIC_PROMOTION_RANK8] = MakePromotion(true);
    m_mapPictures[PIC_PALETTE_SETUP] = MakePalette(true);
    m_mapPictures[PIC_PALETTE] = MakePalette(false);
    m_mapPictures[PIC_UNDO] = MakeTurnArrow(29, true, kBlue);
    m_mapPictures[PIC_VARIANT_MARKER] = MakeVariantMarker();
    m_mapPictures[PIC_MAIN_VARIANT_FOLLOWED] = MakeMainVariantMarker(0);
    m_mapPictures[PIC_MAIN_VARIANT_LEFT] = MakeMainVariantMarker(1);
    m_mapPictures[PIC_MAIN_VARIANT_START] = MakeMainVariantMarker(2);
    m_mapPictures[PIC_SETUP_TOOL_ON] = MakeSetupTool(true);
    m_mapPictures[PIC_SETUP_TOOL_OFF] = MakeSetupTool(false);
    m_mapPictures[PIC_NEXT_PROBLEM] = MakeProblemArrow(true);
    m_mapPictures[PIC_PREVIOUS_PROBLEM] = MakeProblemArrow(false);
    m_mapPictures[PIC_OPTIONS] = MakeOptions();
    m_mapPictures[PIC_REDO] = MakeTurnArrow(31, false, kBlue);
    m_mapPictures[PIC_SAVE_CHANGED] = MakeSave(true);
    m_mapPictures[PIC_SAVE_UNCHANGED] = MakeSave(false);
    m_mapPictures[PIC_START] = MakeStartFace(kGreen, 0);
    // The two faces for Black share one grey and differ only in the sign: 0 is plain play, 2 adds
    // the tick.
    m_mapPictures[PIC_START_BLACK_UNKNOWN] = MakeStartFace(QColor(90, 90, 100), 0);
    m_mapPictures[PIC_START_BLACK_KNOWN] = MakeStartFace(QColor(90, 90, 100), 2);
    m_mapPictures[PIC_START_ALL_SOLVED] = MakeStartFace(QColor(30, 120, 50), 2);
    m_mapPictures[PIC_START_SOLVED] = MakeStartFace(kGreen, 2);
    m_mapPictures[PIC_START_NO_PLIES] = MakeStartFace(kGrey, 0);
    m_mapPictures[PIC_START_BUSY] = MakeStartFace(kRed, 1);
    m_mapPictures[PIC_START_PAUSED] = MakePaused();
    m_mapPictures[PIC_TAG] = MakeTag();
    m_mapPictures[PIC_THREADS] = MakeThreads(true);
    m_mapPictures[PIC_THREADS_FIXED] = MakeThreads(false);
    m_mapPictures[PIC_THREAD_ARROWS] = MakeThreadArrows();
    m_mapPictures[PIC_PLIES_ARROW_SETUP] = MakePliesArrow(true);
    m_mapPictures[PIC_PLIES_ARROW] = MakePliesArrow(false);
    m_mapPictures[PIC_COMMENT_MARK] = MakeCommentMark();
    m_mapPictures[PIC_LOADING] = MakeLoadingPicture();
    static constexpr std::uint8_t kinds[6] = {KIND_KING, KIND_PAWN, KIND_BISHOP, KIND_ROOK, KIND_QUEEN, KIND_KNIGHT};
    for (const bool light : {false, true}) {
      // SquareImage falls back to the empty squares without a further check, so this entry must
      // exist for both colours. With the twelve men this makes 13 tiles for each square colour, 26
      // in all.
      m_mapSquares[{EMPTY, light}] = MakeSquare(EMPTY, light);
      for (const std::uint8_t kind : kinds)
        for (const TFigureCode colour : {WHITE, BLACK}) {
          const TFigureCode code = static_cast<TFigureCode>(colour | kind);
          m_mapSquares[{code, light}] = MakeSquare(code, light);
        }
    }
  }
};

TPictureStore& Store() {
  // A static inside the function is built at the first call. At namespace scope the pixmaps would
  // be created before main, when no GUI application exists yet.
  static TPictureStore store;
  return store;
}

}  // namespace

const QPixmap& Picture(int id) {
  static const QPixmap none;
  const auto& pictures = Store().m_mapPictures;
  // A search rather than operator[], so that asking for an unknown number does not add an entry to
  // the map.
  const auto found = pictures.find(id);
  return found == pictures.end() ? none : found->second;
}

const QPixmap& SquareImage(TFigureCode code, bool lightSquare) {
  // The capture-only pawn has no tile of its own and looks like an ordinary black pawn.
  if (code == BLACK_CAPTURE_ONLY_PAWN) code = BLACK_PAWN;
  const auto& squares = Store().m_mapSquares;
  auto found = squares.find({code, lightSquare});
  if (found == squares.end()) found = squares.find({EMPTY, lightSquare});
  return found->second;
}

// Turns the stored tiles into grey values, once, at the first call. The map is ordered by code and
// then by square colour, so each code comes twice in a row, first on the dark square and then on
// the light one.
const TOwnBoardLook& OwnBoardLook() {
  static const TOwnBoardLook look = [] {
    TOwnBoardLook built;
    built.m_uLightRgb = LIGHT_SQUARE_RGB;
    built.m_uDarkRgb = DARK_SQUARE_RGB;
    for (const auto& [key, pixmap] : Store().m_mapSquares) {
      const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
      TOwnSquarePicture square;
      square.m_ucCode = key.first;
      // The grey image is a square of this side, stored row by row: with 50-pixel tiles, pixel (x,
      // y) is at 50 * y + x of 2500 values.
      square.m_nSide = static_cast<std::size_t>(std::min(image.width(), image.height()));
      for (int y = 0; y < static_cast<int>(square.m_nSide); ++y)
        for (int x = 0; x < static_cast<int>(square.m_nSide); ++x) {
          const QRgb pixel = image.pixel(x, y);
          // Grey is the plain mean of the three channels, rounded down: a light square gives (240
          // + 217 + 181) / 3 = 212, a dark one (181 + 136 + 99) / 3 = 138.
          square.m_vGrey.push_back(static_cast<std::uint8_t>((qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3));
        }
      built.m_vSquares.push_back(std::move(square));
    }
    return built;
  }();
  return look;
}

// Each preview is drawn at its first request and then reused. The map changes without a lock, so
// calls must stay on one thread; adding a man does not move the others, and references given out
// earlier remain valid.
const QPixmap& PromotionPreviewPicture(TFigureCode man) {
  static std::map<TFigureCode, QPixmap> previews;
  auto found = previews.find(man);
  if (found == previews.end()) found = previews.emplace(man, MakePromotionPreview(man)).first;
  return found->second;
}
