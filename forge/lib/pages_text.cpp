// The words of the game's web pages: the game itself, its news, and the letter to a friend.
#include <string>

#include "forge/lib/pages.h"
#include "forge/lib/pictures_set.h"

namespace forge::pages {
namespace {

// The letter the "tell a friend" page puts into the mail program, subject and text.
constexpr const char* kLetterSubject = "Сыграй в Quorvane";
// Kept as plain text with \n breaks so one constant serves both uses: MailLink percent-encodes it
// into the button's link, and Paragraphs turns it into HTML lines for the preview.
constexpr const char* kLetterBody =
    "Привет!\n"
    "\n"
    "Нашёл игру, от которой трудно оторваться: Quorvane. Отбиваешь шар битой, разбиваешь стены из блоков, "
    "ловишь бонусы и успеваешь пройти уровень до конца отсчёта. Тридцать уровней среди звёзд, до двадцати "
    "шаров сразу, бита-пушка и дрон-помощник.\n"
    "\n"
    "Попробуй побить мой рекорд!";

// The bonuses that help (true) and those that harm, in the order of the game's sixteen kinds.
// The help pages show the same three in red.
constexpr bool kBonusHelps[16] = {true, true, false, true, true, true, false, true,
                                  true, true, true, false, true, true, true, true};

// Walks the sixteen kinds in order and emits an item for each whose kBonusHelps entry equals
// helps. Calls with true and with false therefore list every kind exactly once between them; helps
// false gives kinds 2, 6 and 11. Names from pics::kBonusNames go in without escaping.
std::string BonusList(bool helps) {
  std::string list;
  for (int kind = 0; kind < 16; ++kind)
    if (kBonusHelps[kind] == helps) list += std::string("<li>") + pics::kBonusNames[kind] + "</li>\n";
  return list;
}

// Each non-empty line becomes the line plus "<br>\n", and empty lines give nothing. For
// "Привет!\n\nНашёл ..." the result is "Привет!<br>\n" followed directly by "Нашёл ...<br>\n". The
// text is not escaped.
std::string Paragraphs(const std::string& text) {
  std::string html, line;
  // The appended "\n" makes the last line, which has no newline of its own, go out through the
  // same branch.
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    html += line.empty() ? "" : line + "<br>\n";
    line.clear();
  }
  return html;
}

}  // namespace

// The body is assembled from raw HTML pieces, with the two bonus lists spliced between their
// headings. The controls section carries its own style block, adding rules for th, the gamepad
// keys and nowrap columns on top of the shared style.
Page AboutPage() {
  std::string body = R"html(<section>
<h2>История</h2>
<p>Далеко за поясом астероидов, там, где кончаются звёздные карты, дрейфуют стены из светящихся блоков.
Они перекрыли дорогу к дальним станциям, и пробить их может только одно: быстрый шар и верная бита.</p>
<p>Вы ведёте последний патрульный челнок. Сектор за сектором, тридцать уровней подряд, вы разбиваете
стены, ловите бонусы и отгоняете странных обитателей пустоты. Часы каждого сектора идут,
а за каждую сбережённую секунду полагаются очки.</p>
</section>
<section>
<h2>Как играть</h2>
<ul>
<li>Ведите биту вдоль нижнего края поля и отбивайте шар. Уронили последний шар — теряете жизнь.</li>
<li>Разбейте блоки уровня, чтобы перейти к следующему. Бронированные блоки выдерживают несколько ударов,
некоторые блоки движутся, а металл поддаётся только бронированному шару и ракетам.</li>
<li>Угол отскока зависит от того, какой частью биты вы встретили шар.</li>
<li>У каждого уровня свои часы. Успели раньше — получаете 4 очка за каждую оставшуюся секунду;
не успели — игра продолжается, но бонуса за время уже не будет, а каждая лишняя секунда
стоит 10 очков.</li>
<li>Из разбитых блоков выпадают бонусы. Поймайте бонус битой, чтобы он сработал.</li>
<li>Десять лучших результатов попадают в таблицу рекордов; свой рекорд можно отправить на сервер.</li>
</ul>
</section>
<section>
<h2>Управление</h2>
<style>
th { padding: 4px 16px 4px 0; text-align: left; font-weight: normal; color: #78aacd; }
td:first-child, th:first-child, td:nth-child(2) { white-space: nowrap; }
kbd.pad { border-radius: 12px; border-color: rgba(205, 215, 230, 0.6); background: #1b2230; }
kbd.pad.a { color: #6ee678; border-color: rgba(110, 230, 120, 0.8); }
kbd.pad.b { color: #ff6e64; border-color: rgba(255, 110, 100, 0.8); }
</style>
<table>
<tr><th>Клавиатура и мышь</th><th>Геймпад</th><th></th></tr>
<tr><td><kbd>←</kbd> <kbd>→</kbd> или мышь</td><td>левый стик или крестовина</td><td>движение биты</td></tr>
<tr><td><kbd>Пробел</kbd> или щелчок</td><td><kbd class="pad a">A</kbd> или <kbd class="pad">RB</kbd></td><td>подача шара и выстрел из пушки</td></tr>
<tr><td><kbd>P</kbd> или <kbd>Pause</kbd></td><td><kbd class="pad">Start</kbd></td><td>пауза</td></tr>
<tr><td><kbd>Esc</kbd></td><td><kbd class="pad b">B</kbd> или <kbd class="pad">Back</kbd></td><td>бросить игру</td></tr>
<tr><td><kbd>F12</kbd></td><td></td><td>мгновенно спрятать игру</td></tr>
</table>
<p class="dim">Стик ведёт биту тем быстрее, чем сильнее наклонён. В меню крестовина и стик выбирают,
<kbd class="pad a">A</kbd> подтверждает, <kbd class="pad b">B</kbd> возвращает назад; имя рекорда набирается
крестовиной: вверх и вниз меняют букву, вправо — следующая буква, влево — стереть.</p>
<p class="dim">Клавиши движения, выстрела и сокрытия можно переназначить в настройках.</p>
</section>
<section>
<h2>Бонусы</h2>
<h3>Полезные</h3>
<ul class="columns good">
)html";
  // These items land inside the ul opened just above, which uses the two-column layout and the
  // green good class of the shared style.
  body += BonusList(true);
  body += R"html(</ul>
<h3>Вредные</h3>
<ul class="columns bad">
)html";
  // The harmful kinds go into the second list, drawn in the red bad class.
  body += BonusList(false);
  body += R"html(</ul>
<p class="dim">Полезный бонус даёт 50 очков, вредный отнимает 150. Значок на бонусе подскажет, что он даёт.</p>
</section>
<section>
<h2>Враги</h2>
<p>Иногда из разбитого блока вырывается враг. Он бродит по полю и сбивает шары с курса.</p>
<ul>
<li><span class="accent">Тарелка</span> — 2 удара, 50 очков.</li>
<li><span class="accent">Мина</span> — 3 удара, 75 очков.</li>
<li><span class="accent">Медуза</span> — 4 удара, 100 очков.</li>
</ul>
</section>
)html";
  // The file name matches the first kNav entry, so this page's own link is the marked one.
  return {"about.html", "Об игре", body};
}

Page NewsPage() {
  std::string body = R"html(<section>
<h2>Что нового</h2>
<p><span class="version">Версия 0.1</span> — первый выпуск.</p>
<ul>
<li>Тридцать уровней с движущимися, бронированными и металлическими блоками.</li>
<li>Шестнадцать видов бонусов: от лишней жизни и брони для шаров до биты-пушки и дрона-помощника.</li>
<li>Три вида врагов, которые бродят по полю и сбивают шары с курса.</li>
<li>Три живых фона, два из них — с астероидами, и две музыкальные темы.</li>
<li>Таблица десяти лучших результатов и отправка рекорда на сервер.</li>
<li>Игра в окне и на весь экран, свои клавиши управления и быстрое сокрытие игры.</li>
</ul>
</section>
<section>
<h2>Следите за новостями</h2>
<p>О новых уровнях и версиях мы рассказываем на этой странице: она обновляется вместе с игрой.
Загляните сюда после следующего обновления.</p>
</section>
)html";
  return {"news.html", "Новости", body};
}

// The first raw string stops inside the href attribute; the mailto link is appended there, and the
// next piece closes the quotes.
Page FriendPage() {
  std::string body = R"html(<section>
<h2>Рассказать другу</h2>
<p>Понравилась игра? Отправьте другу письмо: кнопка ниже откроет вашу почтовую программу с уже готовым
письмом — останется вписать адрес.</p>
<p class="action"><a class="button" href=")html";
  body += MailLink(kLetterSubject, kLetterBody);
  body += R"html(">Написать письмо</a></p>
</section>
<section>
<h2>Текст письма</h2>
<p class="dim">Тема: <span class="accent">)html";
  // The subject is inserted as written, not escaped.
  body += kLetterSubject;
  body += "</span></p>\n<p class=\"letter\">";
  // The preview is built from the same constant as the link, so what the page shows is what the
  // mail program receives.
  body += Paragraphs(kLetterBody);
  body += "</p>\n</section>\n";
  return {"friend.html", "Рассказать другу", body};
}

}  // namespace forge::pages
