// The browser run summed up for the note: the steps, the load and frame times, the download sizes.
function kib(bytes) {
    return `${(bytes / 1024).toFixed(0)} KiB`;
}

export function resultsMarkdown(r) {
    const lines = [`# Web build in headless Chromium (${r.when})`, ''];
    lines.push(`Browser ${r.browser ?? '?'}, ${r.viewport} touch screen, level 1 opened through ${r.entry === 'args' ? '`?args=--scene Level1`' : 'the main menu'}.`, '');
    lines.push('| step | result | ms | detail |', '|---|---|---|---|');
    for (const s of r.steps) lines.push(`| ${s.name} | ${s.status} | ${s.ms ?? ''} | ${(s.detail ?? '').replaceAll('|', '\\|')} |`);
    lines.push('', '| figure | value |', '|---|---|');
    const row = (name, value) => value !== undefined && value !== null && lines.push(`| ${name} | ${value} |`);
    row('first frame after navigation start (ms)', r.firstFrameMs?.toFixed?.(0));
    row('first frame after a reload (ms)', r.reloadFirstFrameMs?.toFixed?.(0));
    row('level 1, wave running: page frameMs (moving average)', r.wave?.frameMs);
    row('level 1, wave running: frames drawn per second', r.wave?.framesPerSecond);
    row('level 1, wave running: console step, ms per frame (SwiftShader)', r.wave?.steppedFrameMs);
    row('the same natively offscreen, ms per frame (llvmpipe)', r.native?.steppedFrameMs);
    row('web / native', r.native?.ratio);
    row('sound before / after the first tap', r.audioAfterFirstTap !== undefined ? `${r.audioBeforeFirstTap} / ${r.audioAfterFirstTap}` : undefined);
    const sizes = Object.entries(r.sizes ?? {});
    if (sizes.length) {
        lines.push('', '| file | raw | gzipped |', '|---|---|---|');
        for (const [name, s] of sizes) lines.push(`| ${name} | ${kib(s.raw)} | ${kib(s.gzip)} |`);
    }
    if (r.notFound) lines.push('', `Requests answered 404: ${r.notFound.join(', ')}`);
    return lines.join('\n') + '\n';
}
