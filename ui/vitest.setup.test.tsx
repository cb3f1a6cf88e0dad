import { describe, expect, it } from 'vitest';

// Components lean on these in jsdom; each stand-in must behave like the browser's in the ways they use.
describe('jsdom stand-ins', () => {
  it('answers media queries without matching and takes change listeners', () => {
    const query = window.matchMedia('(prefers-color-scheme: light)');
    expect(query.matches).toBe(false);
    expect(query.media).toBe('(prefers-color-scheme: light)');
    const listener = () => {};
    query.addEventListener('change', listener);
    query.removeEventListener('change', listener);
    query.addListener(listener);
    query.removeListener(listener);
  });

  it('keeps pointer capture per element and pointer', () => {
    const [a, b] = [document.createElement('div'), document.createElement('div')];
    a.setPointerCapture(1);
    expect([a.hasPointerCapture(1), a.hasPointerCapture(2), b.hasPointerCapture(1)]).toEqual([true, false, false]);
    a.releasePointerCapture(1);
    expect(a.hasPointerCapture(1)).toBe(false);
  });

  it('carries drag data by format, case-blind', () => {
    const transfer = new DataTransfer();
    transfer.setData('text/plain', 'session-7');
    expect(transfer.getData('Text/Plain')).toBe('session-7');
    expect(transfer.types).toEqual(['text/plain']);
    transfer.clearData();
    expect(transfer.getData('text/plain')).toBe('');
  });

  it('copies to and reads from the clipboard, scrolls and observes sizes without failing', async () => {
    await navigator.clipboard.writeText('4:05/km');
    expect(await navigator.clipboard.readText()).toBe('4:05/km');
    const element = document.createElement('div');
    element.scrollIntoView();
    new ResizeObserver(() => {}).observe(element);
  });
});
