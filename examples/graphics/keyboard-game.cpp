// Coin Catcher: a small keyboard game. The arrow keys move the blue player,
// a timer moves the red ball that bounces around the field, and touching the
// yellow coin scores a point. Space pauses, Escape or closing the window quits.
#include "gwindow.h"

#include <iostream>
#include <string>

const double WIDTH = 400;
const double HEIGHT = 300;
const double PLAYER_SIZE = 20;
const double PLAYER_SPEED = 4;  // pixels per tick
const double COIN_SIZE = 12;
const double BALL_SIZE = 16;
const double TICK = 1000.0 / 60;  // 60 ticks a second

struct Game {
    double playerX = 190, playerY = 140;
    double coinX = 300, coinY = 60;
    double ballX = 40, ballY = 40, ballDx = 3, ballDy = 2;
    int score = 0;
    int lives = 3;
    bool paused = false;
};

bool overlaps(double x1, double y1, double size1, double x2, double y2, double size2) {
    return x1 < x2 + size2 && x2 < x1 + size1 && y1 < y2 + size2 && y2 < y1 + size1;
}

double clamp(double value, double low, double high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

/// Moves everything by one tick; the arrow keys are read as they are held.
void step(Game& game) {
    if (isKeyDown(LEFT_ARROW_KEY)) game.playerX -= PLAYER_SPEED;
    if (isKeyDown(RIGHT_ARROW_KEY)) game.playerX += PLAYER_SPEED;
    if (isKeyDown(UP_ARROW_KEY)) game.playerY -= PLAYER_SPEED;
    if (isKeyDown(DOWN_ARROW_KEY)) game.playerY += PLAYER_SPEED;
    game.playerX = clamp(game.playerX, 0, WIDTH - PLAYER_SIZE);
    game.playerY = clamp(game.playerY, 30, HEIGHT - PLAYER_SIZE);

    game.ballX += game.ballDx;
    game.ballY += game.ballDy;
    if (game.ballX < 0 || game.ballX > WIDTH - BALL_SIZE) game.ballDx = -game.ballDx;
    if (game.ballY < 30 || game.ballY > HEIGHT - BALL_SIZE) game.ballDy = -game.ballDy;

    if (overlaps(game.playerX, game.playerY, PLAYER_SIZE, game.coinX, game.coinY, COIN_SIZE)) {
        game.score++;
        game.coinX = 20 + (game.score * 137) % 360;
        game.coinY = 40 + (game.score * 89) % 240;
    }
    if (overlaps(game.playerX, game.playerY, PLAYER_SIZE, game.ballX, game.ballY, BALL_SIZE)) {
        game.lives--;
        game.ballX = 40;
        game.ballY = 40;
    }
}

void draw(GWindow& gw, const Game& game) {
    gw.clear();
    gw.setColor("DARK_GRAY");
    gw.fillRect(0, 0, WIDTH, 29);
    gw.setColor("WHITE");
    gw.setFont("SansSerif-Bold-14");
    std::string status = "Score " + std::to_string(game.score) + "   Lives " + std::to_string(game.lives);
    if (game.paused) status += "   (paused)";
    gw.drawString(status, 10, 20);
    gw.setColor("ORANGE");
    gw.fillOval(game.coinX, game.coinY, COIN_SIZE - 1, COIN_SIZE - 1);
    gw.setColor("RED");
    gw.fillOval(game.ballX, game.ballY, BALL_SIZE - 1, BALL_SIZE - 1);
    gw.setColor("BLUE");
    gw.fillRect(game.playerX, game.playerY, PLAYER_SIZE - 1, PLAYER_SIZE - 1);
}

int Main() {
    GWindow gw(WIDTH, HEIGHT);
    gw.setWindowTitle("Coin Catcher");
    std::cout << "Arrow keys move, Space pauses, Escape quits." << std::endl;
    Game game;
    draw(gw, game);
    startIntervalTimer(TICK);
    while (game.lives > 0) {
        GEvent e;
        waitForEvent(e);  // shows what was drawn, then waits
        if (e.getEventClass() == TIMER_EVENT && !game.paused) {
            step(game);
            draw(gw, game);
        } else if (e.getEventClass() == KEY_EVENT) {
            GKeyEvent key(e);
            if (key.getEventType() == KEY_PRESSED && key.getKey() == ESCAPE_KEY) break;
            if (key.getEventType() == KEY_TYPED && key.getKey() == ' ') {
                game.paused = !game.paused;
                draw(gw, game);
            }
        } else if (e.getEventClass() == WINDOW_EVENT && GWindowEvent(e).getEventType() == WINDOW_CLOSED) {
            break;
        }
    }
    stopIntervalTimer();
    std::cout << "Final score: " << game.score << std::endl;
    if (game.lives == 0) {
        gw.setColor("BLACK");
        gw.setFont("SansSerif-Bold-24");
        gw.drawString("Game over - press any key", 50, 160);
        GKeyEvent key;
        waitForEvent(key);  // closing the window ends the program as well
    }
    exitGraphics();
}
