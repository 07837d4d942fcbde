#!/usr/bin/env node
// The web build played in headless Chromium as a phone player would: the page opens on the main
// menu, a touch on the hero arrow picks another hero, a touch on New game opens level 1, a finger
// on the joystick runs the hero, a tap on the action button swings the pickaxe, a tap on the
// start-wave button sends the first wave; then the page is reloaded and the game begun must still
// be there to continue. Every check reads the game through the page's console. Writes the level's
// screenshot, and the load and frame times (with the native offscreen run beside them when a
// native binary is given) into the build folder. Any failed step: a clear message, a screenshot,
// exit code 1.
import { mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { chromiumArgs, findChromium } from './lib/chromium.mjs';
import { GamePage, StepError } from './lib/GamePage.mjs';
import { readPng, sampledColours } from './lib/pngPixels.mjs';
import { StaticServer } from './lib/StaticServer.mjs';
import { downloadSizes } from './lib/downloadSizes.mjs';
import { nativeSteppedFrameMs, pageSteppedFrameMs } from './lib/steppedFrames.mjs';
import { resultsMarkdown } from './lib/resultsMarkdown.mjs';

const WIDTH = 1280;
const HEIGHT = 720;
// Frames per timed batch of the stepped measure (three batches, the best counts).
const STEPPED_FRAMES = 60;
// When in the first wave the README's picture is taken (ms after the start-wave tap).
const PICTURE_AT_WAVE_MS = 25000;

const { values: opt } = parseArgs({
    options: {
        dir: { type: 'string', default: 'build-web' },
        shot: { type: 'string', default: 'docs/web-level1.png' },
        native: { type: 'string' },
        entry: { type: 'string', default: 'menu' },
        timeout: { type: 'string', default: '120000' },
        'wave-seconds': { type: 'string', default: '8' },
        help: { type: 'boolean', default: false },
    },
});

if (opt.help) {
    console.log(`usage: webtest.mjs [--dir build-web] [--shot docs/web-level1.png] [--native build/app/wavegate]
                  [--entry menu|args] [--timeout MS] [--wave-seconds S]
  --entry args   open level 1 with ?args=--scene Level1 instead of through the main menu`);
    process.exit(0);
}

const dir = path.resolve(opt.dir);
const timeoutMs = Number(opt.timeout);
const waveSeconds = Number(opt['wave-seconds']);
const results = { when: new Date().toISOString(), entry: opt.entry, viewport: `${WIDTH}x${HEIGHT}`, steps: [] };
const pageLog = [];

function fail(message) {
    throw new StepError(message);
}

function distanceXZ(a, b) {
    return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

// The hero on the menu's pedestal: the one child of Stage/Heroes that is shown.
async function shownHero(game) {
    const children = await game.get('Stage/Heroes', 'Transform', 'children');
    for (const id of children) if (await game.get(id, 'GameObject', 'active')) return game.get(id, 'GameObject', 'name');
    return null;
}

async function choiceHero(game) {
    const answer = await game.prefsInt('ChoiceHero');
    return answer.exists ? answer.value : null;
}

// The state of the page's audio context (SDL's, in the emscripten module), or null when the page
// has none to show.
async function audioState(game) {
    return game.page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? null);
}

// A drawn level shows dozens of colours on a coarse grid; a blank canvas, or the loading cover
// still over it, one to a few.
const DRAWN_COLOURS = 24;

async function lookAt(file) {
    const colours = sampledColours(readPng(await readFile(file)));
    if (colours < DRAWN_COLOURS) fail(`${file} shows only ${colours} colours: nothing drawn?`);
    return colours;
}

// The swing lasts well under a second: it is watched every frame, in the page, from before the
// finger goes down.
async function watchSwing(game) {
    const line = '{"cmd":"get","object":"tag:Player","component":"PlayerMotor","field":"actionAttack"}';
    await game.waitInPage('the end of the swing before', 240, (w, l) => JSON.parse(w.console(l)).value === false, line);
    await game.page.evaluate(() => {
        const w = window.wavegate;
        w.__swing = { seen: false, on: true };
        const line = '{"cmd":"get","object":"tag:Player","component":"PlayerMotor","field":"actionAttack"}';
        const watch = () => {
            if (!w.__swing.on) return;
            if (JSON.parse(w.console(line)).value === true) w.__swing.seen = true;
            requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
    });
}

async function swingSeen(game, what) {
    await game.waitInPage(what, 30, (w) => w.__swing.seen).finally(() =>
        game.page.evaluate(() => {
            window.wavegate.__swing.on = false;
        }),
    );
}

async function waitForScene(game, name, frames) {
    return game.waitInPage(`scene ${name}`, frames, (w, want) => JSON.parse(w.console('{"cmd":"scene"}')).scene === want, name);
}

const steps = [
    {
        name: 'page opens and draws',
        async run(game, ctx) {
            const url = opt.entry === 'args' ? `${ctx.url}index.html?args=${encodeURIComponent('--scene Level1')}` : `${ctx.url}index.html`;
            await game.goto(url);
            const box = await game.canvasBox();
            if (!box) fail('the page has no canvas');
            if (Math.round(box.width) !== WIDTH || Math.round(box.height) !== HEIGHT)
                fail(`the canvas is ${box.width}x${box.height} on a ${WIDTH}x${HEIGHT} screen: it should fill it`);
            const zoom = await game.page.evaluate(() => window.visualViewport?.scale ?? 1);
            if (Math.abs(zoom - 1) > 1e-3) fail(`the page is zoomed ${zoom}x on a phone (no width=device-width viewport?)`);
            const s = await game.stats();
            results.firstFrameMs = s.firstFrameMs;
            results.canvasPixels = `${box.pixelsW}x${box.pixelsH}`;
            const scene = await game.scene();
            const want = opt.entry === 'args' ? 'Level1' : 'MainMenu';
            if (scene !== want) fail(`the page opened on scene ${scene}, not ${want}`);
            return `scene ${scene}, first frame after ${s.firstFrameMs?.toFixed?.(0)} ms`;
        },
    },
    {
        name: 'hero chosen by touch on the menu arrow',
        menuOnly: true,
        async run(game, ctx) {
            const before = await choiceHero(game);
            const heroBefore = await shownHero(game);
            results.audioBeforeFirstTap = await audioState(game);
            await game.tapWidget('MenuCanvas/NextButton');
            await game.waitFrames(5);
            // Browsers start sound only after a gesture: this tap was the first.
            results.audioAfterFirstTap = await audioState(game);
            if (results.audioAfterFirstTap && results.audioAfterFirstTap !== 'running')
                fail(`the sound is ${results.audioAfterFirstTap} after the first tap (it should start on it)`);
            const after = await choiceHero(game);
            ctx.heroAfter = await shownHero(game);
            const expected = (before ?? 0) + 1;
            if (after !== expected)
                fail(`ChoiceHero is ${after} after one tap on the arrow from ${before ?? 'nothing'} (expected ${expected}: a tap counted twice or not at all?)`);
            if (ctx.heroAfter === heroBefore) fail(`the pedestal still shows ${heroBefore} after the arrow`);
            return `ChoiceHero ${before ?? 'unset'} -> ${after}, ${heroBefore} -> ${ctx.heroAfter}, sound ${results.audioBeforeFirstTap} -> ${results.audioAfterFirstTap}`;
        },
    },
    {
        name: 'New game by touch opens level 1',
        menuOnly: true,
        async run(game) {
            await game.tapWidget('MenuCanvas/StartButton');
            await waitForScene(game, 'Level1', 600);
            return 'scene Level1';
        },
    },
    {
        name: 'level 1 drawn',
        async run(game, ctx) {
            await game.waitFrames(30);
            const hero = await game.console({ cmd: 'find', tag: 'Player' });
            if (!hero.objects.length) fail('level 1 has no hero');
            ctx.startShot = path.join(dir, 'webtest-level1-start.png');
            await game.screenshot(ctx.startShot);
            const colours = await lookAt(ctx.startShot);
            return `hero ${hero.objects[0].id}, ${colours} colours in ${path.relative(process.cwd(), ctx.startShot)}`;
        },
    },
    {
        name: 'joystick drag runs the hero',
        async run(game) {
            const before = await game.get('tag:Player', 'Transform', 'position');
            const stick = await game.widget('HUD/Joystick');
            const from = { x: stick.min.x + (stick.max.x - stick.min.x) * 0.45, y: stick.min.y + (stick.max.y - stick.min.y) * 0.65 };
            const to = { x: from.x, y: from.y - 90 };
            await game.drag(from, to, { holdFrames: 45 });
            const after = await game.get('tag:Player', 'Transform', 'position');
            const moved = distanceXZ(before, after);
            if (!(moved > 1)) fail(`the hero moved ${moved.toFixed(2)} units under a held joystick (from ${before} to ${after})`);
            results.heroMoved = Number(moved.toFixed(2));
            return `moved ${moved.toFixed(2)} units`;
        },
    },
    {
        name: 'action button swings the pickaxe',
        async run(game) {
            await watchSwing(game);
            await game.tapWidget('HUD/ActionButton');
            await swingSeen(game, 'a pickaxe swing after the tap');
            return 'actionAttack seen';
        },
    },
    {
        name: 'two fingers: running while striking',
        async run(game) {
            const stick = await game.widget('HUD/Joystick');
            const action = await game.widget('HUD/ActionButton');
            const from = { x: stick.min.x + (stick.max.x - stick.min.x) * 0.45, y: stick.min.y + (stick.max.y - stick.min.y) * 0.65 };
            await watchSwing(game);
            await game.fingerDown(0, from);
            await game.waitFrames(2);
            // To the left: open field towards the path (ahead, the first run may have reached the wall).
            await game.fingerMove(0, { x: from.x - 90, y: from.y });
            await game.waitFrames(10);
            // Measured from the second finger on: the run must outlast its press and lift.
            const before = await game.get('tag:Player', 'Transform', 'position');
            await game.fingerDown(1, action.center);
            await game.waitFrames(3);
            await game.fingerUp(1);
            await game.waitFrames(20);
            const running = await game.get('tag:Player', 'Transform', 'position');
            await game.fingerUp(0);
            await game.waitFrames(2);
            await swingSeen(game, 'a pickaxe swing from the second finger');
            const moved = distanceXZ(before, running);
            if (!(moved > 1))
                fail(`the hero moved ${moved.toFixed(2)} units while a second finger tapped the action button and the first held the joystick`);
            return `moved ${moved.toFixed(2)} units and swung`;
        },
    },
    {
        name: 'start-wave button sends a wave that walks; frame time',
        async run(game, ctx) {
            await game.tapWidget('HUD/StartWave');
            await game.waitInPage('the start-wave button hiding after its tap', 30, (w) =>
                JSON.parse(w.console('{"cmd":"get","object":"HUD/StartWave","component":"GameObject","field":"active"}')).value === false,
            );
            const f0 = (await game.stats()).frames;
            const t0 = performance.now();
            // The wave's walkers, each from where it was first seen: they must walk (the page's
            // navigation module steers them).
            const first = new Map();
            let walked = 0;
            while (performance.now() - t0 < waveSeconds * 1000) {
                await new Promise((resolve) => setTimeout(resolve, 500));
                const walkers = (await game.console({ cmd: 'find', component: 'ZombieMotor' })).objects;
                for (const { id, position } of walkers) {
                    if (!first.has(id)) first.set(id, position);
                    walked = Math.max(walked, distanceXZ(first.get(id), position));
                }
            }
            const s = await game.stats();
            const wallMs = performance.now() - t0;
            const enemies = await game.get('GameController', 'GameController', 'enemyCount');
            if (!(enemies > 0)) fail(`no enemies after the wave started (enemyCount ${enemies})`);
            if (!first.size) fail(`no walker came out in ${waveSeconds} s of the wave`);
            if (!(walked > 1)) fail(`the wave's ${first.size} walkers stand still (the furthest went ${walked.toFixed(2)} units): no navigation?`);
            if (typeof s.frameMs !== 'number' || !(s.frameMs > 0)) fail(`window.wavegate.frameMs is ${s.frameMs}`);
            results.wave = {
                frameMs: Number(s.frameMs.toFixed(2)),
                framesPerSecond: Number((((s.frames - f0) * 1000) / wallMs).toFixed(1)),
                enemies,
                walkers: first.size,
                furthestWalk: Number(walked.toFixed(1)),
            };
            results.wave.steppedFrameMs = await pageSteppedFrameMs(game, STEPPED_FRAMES);
            // The picture for the README: by then the first walkers come up the path to the hero.
            const shot = path.resolve(opt.shot);
            const untilPicture = PICTURE_AT_WAVE_MS - (performance.now() - t0);
            if (untilPicture > 0) await new Promise((resolve) => setTimeout(resolve, untilPicture));
            await game.screenshot(shot);
            await lookAt(shot);
            return `${first.size} walkers (furthest ${results.wave.furthestWalk} units); frameMs ${results.wave.frameMs}, ${results.wave.framesPerSecond} frames/s, stepped ${results.wave.steppedFrameMs} ms/frame`;
        },
    },
    {
        // The menu opens on its first hero each time (the choice itself is not kept), so what must
        // survive is the game begun with the chosen hero: its level progress and hint steps, and
        // Continue open for it.
        name: 'reload keeps the game in progress',
        menuOnly: true,
        async run(game, ctx) {
            const hero = ctx.heroAfter;
            const keys = [`${hero}LvlProgress`, `FirstTimeHints.${hero}`];
            const before = {};
            for (const key of keys) before[key] = await game.prefsInt(key);
            if (!before[keys[0]].exists) fail(`New game stored no ${keys[0]}`);
            await game.reload();
            results.reloadFirstFrameMs = (await game.stats()).firstFrameMs;
            const scene = await game.scene();
            if (scene !== 'MainMenu') fail(`the reloaded page opened on ${scene}`);
            for (const key of keys) {
                const after = await game.prefsInt(key);
                if (after.exists !== before[key].exists || after.value !== before[key].value)
                    fail(`${key} is ${after.exists ? after.value : 'gone'} after the reload, ${before[key].exists ? before[key].value : 'unset'} before it`);
            }
            for (let taps = 0; (await shownHero(game)) !== hero; ++taps) {
                if (taps === 6) fail(`six taps on the arrow never showed ${hero}`);
                await game.tapWidget('MenuCanvas/NextButton');
                await game.waitFrames(3);
            }
            if (!(await game.get('MenuCanvas/ContinueButton', 'Button', 'interactable')))
                fail(`Continue is closed for ${hero} after the reload`);
            await game.tapWidget('MenuCanvas/ContinueButton');
            await waitForScene(game, 'Level1', 600);
            return `${keys.map((k) => `${k} ${before[k].value}`).join(', ')} kept; Continue with ${hero} opens level 1`;
        },
    },
    {
        name: 'a bad command line in the address is refused on the page',
        async run(game, ctx) {
            const stopped = await game.goto(`${ctx.url}index.html?args=${encodeURIComponent('--no-such-option')}`).then(
                () => null,
                (e) => e,
            );
            if (!stopped) fail('the page started the game with an unknown option');
            if (!(stopped instanceof StepError) || !/no-such-option/.test(stopped.message))
                fail(`the page did not name the unknown option: ${stopped.message}`);
            return stopped.message.replace(/^the page stopped before its first frame: /, '');
        },
    },
];

async function runSteps(game, ctx) {
    let failed = null;
    for (const step of steps) {
        if (step.menuOnly && opt.entry === 'args') continue;
        const record = { name: step.name };
        results.steps.push(record);
        if (failed) {
            record.status = 'skipped';
            continue;
        }
        const t0 = performance.now();
        try {
            record.detail = await step.run(game, ctx);
            record.status = 'passed';
        } catch (e) {
            record.status = 'failed';
            record.detail = e instanceof StepError ? e.message : e.stack;
            failed = record;
            const shot = path.join(dir, 'webtest-failure.png');
            await game.screenshot(shot).then(
                () => (record.screenshot = shot),
                () => {},
            );
        }
        record.ms = Math.round(performance.now() - t0);
        const mark = record.status === 'passed' ? 'ok  ' : 'FAIL';
        console.log(`webtest: ${mark} ${step.name} (${record.ms} ms): ${record.detail}`);
        if (record.screenshot) console.log(`webtest:      screenshot of the failure: ${record.screenshot}`);
    }
    return failed;
}

// puppeteer-core lives in the web cache outside the clone (tools/webtest/run.sh installs it and
// names the folder); without one, the normal resolution.
async function loadPuppeteer() {
    const modules = process.env.WAVEGATE_WEBTEST_MODULES;
    if (modules) return createRequire(path.join(modules, 'webtest.cjs'))('puppeteer-core');
    return (await import('puppeteer-core')).default;
}

async function main() {
    if (!existsSync(path.join(dir, 'index.html'))) {
        console.error(`webtest: no ${path.join(opt.dir, 'index.html')}: build the page first (make web)`);
        return 1;
    }
    const chromium = findChromium();
    if (!chromium) {
        console.error('webtest: no chromium on PATH (nor $CHROMIUM): scripts/install-web-deps.sh installs it');
        return 1;
    }
    const puppeteer = await loadPuppeteer();
    const server = new StaticServer(dir);
    const url = await server.start();
    const profile = await mkdtemp(path.join(os.tmpdir(), 'wavegate-webtest-'));
    let browser = null;
    let failed = null;
    try {
        browser = await puppeteer.launch({
            executablePath: chromium,
            headless: true,
            userDataDir: profile,
            args: chromiumArgs({ isRoot: process.getuid?.() === 0, width: WIDTH, height: HEIGHT }),
            protocolTimeout: timeoutMs,
        });
        results.browser = await browser.version();
        const page = await browser.newPage();
        page.on('console', (m) => pageLog.push(`${m.type()}: ${m.text()}`));
        page.on('pageerror', (e) => pageLog.push(`page error: ${e.stack ?? e.message}`));
        page.on('requestfailed', (r) => pageLog.push(`request failed: ${r.url()} ${r.failure()?.errorText ?? ''}`));
        await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
        const game = await GamePage.open(page, { timeoutMs });
        failed = await runSteps(game, { url });
    } catch (e) {
        failed = { name: 'browser', detail: e.message };
        results.steps.push({ name: 'browser', status: 'failed', detail: e.message });
        console.log(`webtest: FAIL browser: ${e.message}`);
    } finally {
        if (browser) await browser.close().catch(() => {});
        await server.stop();
        await rm(profile, { recursive: true, force: true });
    }
    const missing = server.requests.filter((r) => r.status !== 200).map((r) => r.url);
    if (missing.length) results.notFound = [...new Set(missing)];

    results.sizes = await downloadSizes(dir, server.requests.filter((r) => r.file).map((r) => r.file));
    if (opt.native) {
        try {
            results.native = { steppedFrameMs: await nativeSteppedFrameMs(opt.native, STEPPED_FRAMES, { width: WIDTH, height: HEIGHT, waveSeconds }) };
            if (results.wave?.steppedFrameMs) results.native.ratio = Number((results.wave.steppedFrameMs / results.native.steppedFrameMs).toFixed(2));
        } catch (e) {
            console.log(`webtest: note: the native comparison run failed: ${e.message}`);
        }
    }
    if (failed) results.pageLog = pageLog.slice(-60);
    await mkdir(dir, { recursive: true });
    await writeFile(path.join(dir, 'webtest-results.json'), JSON.stringify(results, null, 2) + '\n');
    await writeFile(path.join(dir, 'webtest-results.md'), resultsMarkdown(results));
    if (failed && pageLog.length) {
        console.log('webtest: the page said (last lines):');
        for (const line of pageLog.slice(-25)) console.log(`webtest:   ${line}`);
    }
    const count = (s) => results.steps.filter((r) => r.status === s).length;
    console.log(`webtest: results in ${path.join(opt.dir, 'webtest-results.md')}`);
    console.log(`webtest: ${count('passed')} passed, ${count('failed')} failed, ${count('skipped')} skipped`);
    return failed ? 1 : 0;
}

process.exitCode = await main().catch((e) => {
    console.error(`webtest: ${e.stack ?? e}`);
    return 1;
});
