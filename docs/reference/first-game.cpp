// The game of the first-game guide: a paddle, a ball and a row of bricks.
// The guide shows it in steps, one snippet each.
#include <iostream>
#include <string>

#include "gwindow.h"
#include "strlib.h"
#include "vector.h"

//! [state]
const double WIDTH = 400, HEIGHT = 300;
const double PADDLE_W = 60, PADDLE_H = 10, BALL = 10;

// The whole state of one game: step moves it on, draw only reads it, and Main changes it for the
// pause key and the mouse.
struct Game {
    double paddleX = 170;
    double ballX = 195, ballY = 150, dx = 3, dy = -3;
    Vector<bool> bricks = Vector<bool>(8, true);
    int score = 0;
    bool paused = false;
};
//! [state]

//! [draw]
void draw(GWindow& gw, const Game& game) {
    gw.clear();
    for (int i = 0; i < game.bricks.size(); i++) {
        if (!game.bricks[i]) continue;
        gw.setColor(i % 2 == 0 ? "ORANGE" : "RED");
        gw.fillRect(i * 50 + 1, 30, 47, 14);  // 48 by 15 pixels: fillRect covers w + 1 by h + 1
    }
    gw.setColor("BLUE");
    gw.fillRect(game.paddleX, HEIGHT - 30, PADDLE_W - 1, PADDLE_H - 1);
    gw.setColor("BLACK");
    gw.fillOval(game.ballX, game.ballY, BALL, BALL);
    gw.setFont("SansSerif-Bold-14");
    gw.drawString("Score: " + integerToString(game.score), 10, 20);
    if (game.paused) gw.drawString("Paused: type p to go on", 110, 160);
}
//! [draw]

//! [move]
void step(Game& game) {
    if (isKeyDown(LEFT_ARROW_KEY)) game.paddleX -= 5;
    if (isKeyDown(RIGHT_ARROW_KEY)) game.paddleX += 5;
    game.ballX += game.dx;
    game.ballY += game.dy;
    // Tested after the move, and the position is not corrected: at ballX 393 the right edge is
    // 403, so dx turns to -3 and the next tick brings the ball back to 390, inside again.
    if (game.ballX < 0 || game.ballX + BALL > WIDTH) game.dx = -game.dx;
    if (game.ballY < 0) game.dy = -game.dy;
    bool overPaddle = game.ballX + BALL >= game.paddleX && game.ballX <= game.paddleX + PADDLE_W;
    // The band from 270 up to 280 is taller than a 3-pixel step, so the ball cannot jump over it.
    // Testing dy > 0 keeps a ball already on its way up from being turned down again.
    if (game.dy > 0 && game.ballY + BALL >= HEIGHT - 30 && game.ballY + BALL < HEIGHT - 20 && overPaddle) {
        game.dy = -game.dy;
    }
    // The column of the ball's centre, at 50 pixels a brick: ballX 195 gives 200 / 50 = 4.
    int brick = int(game.ballX + BALL / 2) / 50;
    if (game.ballY <= 45 && game.ballY + BALL >= 30 && brick >= 0 && brick < game.bricks.size() && game.bricks[brick]) {
        // The ball may still overlap this row on the next tick; clearing the brick makes it score
        // once.
        game.bricks[brick] = false;
        game.score++;
        game.dy = -game.dy;
    }
    if (game.ballY > HEIGHT) {  // missed: serve again
        // The score, the bricks and dx carry over into the new serve.
        game.ballX = 195;
        game.ballY = 150;
        game.dy = -3;
    }
}
//! [move]

int Main() {
    //! [window]
    GWindow gw(WIDTH, HEIGHT);
    gw.setWindowTitle("Bricks");
    Game game;
    //! [window]

    //! [loop]
    startIntervalTimer(1000.0 / 60);  // 60 ticks a second
    while (true) {
        GEvent e;
        waitForEvent(e);
        if (e.getEventClass() == TIMER_EVENT) {
            // A pause skips step but still draws, so the pause message appears.
            if (!game.paused) step(game);
            draw(gw, game);
        }
        //! [loop]
        //! [keys]
        else if (e.getEventClass() == KEY_EVENT) {
            GKeyEvent key(e);
            if (key.getEventType() == KEY_PRESSED && key.getKey() == ESCAPE_KEY) break;  // 256
            if (key.getEventType() == KEY_TYPED && key.getKey() == 'p') game.paused = !game.paused;
            if (key.getEventType() == KEY_TYPED && key.getKey() == 's') saveGraphicsImage("bricks.png");
        }
        //! [keys]
        //! [mouse]
        else if (e.getEventClass() == MOUSE_EVENT) {
            GMouseEvent mouse(e);
            // Centres the paddle on the mouse: x 200 gives 170. This works during a pause too,
            // unlike the arrow keys, which step reads.
            if (mouse.getEventType() == MOUSE_MOVED) game.paddleX = mouse.getX() - PADDLE_W / 2;
        }
        //! [mouse]
        //! [closing]
        else if (e.getEventClass() == WINDOW_EVENT && GWindowEvent(e).getEventType() == WINDOW_CLOSED) {
            break;  // about half a second is left before the program ends
        }
        //! [closing]
    }
    stopIntervalTimer();
    std::cout << "Score: " << game.score << std::endl;
    return 0;
}
