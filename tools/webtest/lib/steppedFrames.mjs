// The same measure in the page and natively: the wall time of a console `step` of N frames of
// level 1 with its first wave running, per frame, drawing included (natively each offscreen frame
// waits for the GL driver; in the page the time runs until the GPU process has drawn them all).
// The page's own frameMs is the game code's CPU time alone and the browser paces its frames to
// the display, so neither compares with a native run. The best of a few batches: other work on
// the machine only ever adds time.
import { NativeConsole } from './NativeConsole.mjs';

const BATCHES = 3;

export async function pageSteppedFrameMs(game, frames) {
    let best = Infinity;
    for (let i = 0; i < BATCHES; ++i) {
        const ms = await game.page.evaluate((n) => {
            // The game's own context: its drawing runs in the GPU process, so the timing waits
            // for it there (a one-pixel read cannot return before every queued draw is done).
            const gl = document.querySelector('canvas').getContext('webgl2');
            const pixel = new Uint8Array(4);
            gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
            const t0 = performance.now();
            const answer = JSON.parse(window.wavegate.console(JSON.stringify({ cmd: 'step', frames: n })));
            if (!answer.ok) throw new Error(`step refused: ${answer.error}`);
            gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
            return performance.now() - t0;
        }, frames);
        best = Math.min(best, ms / frames);
    }
    return Number(best.toFixed(2));
}

// Level 1 natively offscreen: the first wave started, `waveSeconds` of it played, N frames timed.
export async function nativeSteppedFrameMs(binary, frames, { width, height, waveSeconds = 8 }) {
    const game = await NativeConsole.start(binary, { width, height });
    try {
        await game.send({ cmd: 'load', scene: 'Level1' });
        await game.send({ cmd: 'step', frames: 30 });
        await game.send({ cmd: 'click', object: 'HUD/StartWave' });
        await game.send({ cmd: 'step', frames: Math.round(waveSeconds * 60) });
        let best = Infinity;
        for (let i = 0; i < BATCHES; ++i) {
            const t0 = performance.now();
            await game.send({ cmd: 'step', frames });
            best = Math.min(best, (performance.now() - t0) / frames);
        }
        await game.send({ cmd: 'quit' });
        return Number(best.toFixed(2));
    } finally {
        await game.close();
    }
}
