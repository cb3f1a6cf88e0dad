import { act, createEvent, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Finding } from '../../../engine/checks/finding';
import * as planModule from '../../../engine/plan/plan';
import { makeBlock, makePlan, makeRace } from '../../../engine/plan/fixtures';
import type { Block, Plan } from '../../../engine/types';
import { PlanTimeline, type PlanTimelineProps } from './PlanTimeline';
import { planDragType } from './planTimelineTypes';

vi.mock('../../../engine/plan/plan', async (importOriginal) => {
  const actual = await importOriginal<typeof planModule>();
  return { ...actual, laneWeeksOn: vi.fn(actual.laneWeeksOn) };
});

// Today is Wednesday 16 Dec 2026: the first shown Monday is 7 Sep 2026; at the starting width of 1200 px
// and one year a week is (1200 − 84) ÷ 71 px wide. jsdom lays nothing out, so every element sits at x = 0.
const today = '2026-12-16';
const weekPx = (1200 - 84) / 71;
const trackX = (weeks: number) => weeks * weekPx + weekPx / 2;

const base = makeBlock({ id: 'base', name: 'Marathon · Base', kind: 'base', startWeek: '2026-11-02', weeks: 8, startKm: 40, peakKm: 55 });
const build = makeBlock({ id: 'build', name: 'Marathon · Build', startWeek: '2026-12-28', weeks: 10, startKm: 55, peakKm: 70 });
const ride = makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', name: 'Spring rides', startWeek: '2027-03-01', weeks: 6, startKm: 80, peakKm: 120 });
const race = makeRace({ id: 'r1', name: 'Berlin Marathon', date: '2027-09-26', priority: 'A' });
const tentative = makeRace({ id: 'r2', name: 'Liège–Bastogne–Liège Challenge', date: '2027-04-25', lane: 'ride', priority: 'B', tentative: true });

function setup(overrides: Partial<PlanTimelineProps> = {}, plan: Plan = makePlan({ blocks: [base, build, ride], races: [race, tentative], commute: { kmPerWeek: 30, exceptions: { '2027-01-04': 0 } } })) {
  const props: PlanTimelineProps = {
    plan,
    today,
    zoom: 1,
    actuals: new Map([
      ['2026-12-07', { runKm: 42.4, rideKm: 35 }],
      ['2026-12-14', { runKm: 50, rideKm: 20 }],
    ]),
    findings: [],
    selectedBlockId: null,
    onSelectBlock: vi.fn(),
    onPreviewBlock: vi.fn(),
    onCommitBlock: vi.fn(),
    slot: null,
    onPickSlot: vi.fn(),
    onSelectRace: vi.fn(),
    onOpenWeek: vi.fn(),
    ...overrides,
  };
  const view = render(<PlanTimeline {...props} />);
  return { props, view, timeline: view.container.firstElementChild as HTMLElement };
}

const blockEl = (name: RegExp) => screen.getByRole('button', { name });
/** The bars each strip under `root` (or matching `strip` under it) draws: one subpath a bar. */
const barsDrawn = (root: Element, strip = '') =>
  [...root.querySelectorAll(`${strip} .tl-bars path`)].map((path) => path.getAttribute('d')?.match(/M/g)?.length ?? 0);

function press(target: Element, x: number) {
  fireEvent.pointerDown(target, { button: 0, clientX: x, pointerId: 1 });
}
function moveTo(target: Element, x: number) {
  fireEvent.pointerMove(target, { clientX: x, pointerId: 1 });
}
function release(target: Element, x: number) {
  fireEvent.pointerUp(target, { clientX: x, pointerId: 1 });
  fireEvent.click(target, { clientX: x });
}

describe('PlanTimeline drawing', () => {
  it('draws the blocks of each lane with their names, titles and the commute strip', () => {
    setup();
    const baseBlock = blockEl(/^Marathon · Base, 8 weeks$/);
    expect(baseBlock.title).toBe('Marathon · Base: 8 wk, 40 → 55 km. Drag to move, drag an edge to resize.');
    expect(baseBlock.textContent).toContain('Base');
    expect(baseBlock.textContent).toContain('40→55 km');
    const rideBlock = blockEl(/^Spring rides, 6 weeks$/);
    expect(rideBlock.title).toBe('Spring rides: 6 wk, 80 → 120 km (+30 commute). Drag to move, drag an edge to resize.');
    const strip = screen.getByTitle('Commute baseline: 30 km/week');
    // One segment per week but the exception week of 0 km.
    expect(barsDrawn(strip)).toEqual([70]);
  });

  it('marks the races with their short names and titles, and a click edits the race', () => {
    const { props } = setup();
    const marker = screen.getByRole('button', { name: 'Liège–Bastogne–Liège Challenge · 25 Apr 2027 (date TBC) · B race' });
    expect(marker.textContent).toBe('LBL (TBC)');
    expect(screen.getByRole('button', { name: /^Berlin Marathon · 26 Sept 2027 · A race$/ }).textContent).toBe('Berlin');
    fireEvent.click(marker);
    expect(props.onSelectRace).toHaveBeenCalledWith('r2');
  });

  it('draws past actuals only, a badge for warnings, ghosts, the slot and the week tooltip', () => {
    const findings: Finding[] = [
      { id: 'a', rule: 'volume-jump', severity: 'warning', title: '', detail: '', blockId: 'build' },
      { id: 'b', rule: 'volume-jump', severity: 'info', title: '', detail: '', blockId: 'build' },
    ];
    const { timeline } = setup({ findings, previewIds: new Set(['ride']), slot: { lane: 'run', weekStart: '2027-05-03' } });
    expect(within(blockEl(/^Marathon · Build/)).getByLabelText('2 finding(s)').className).toContain('tl-badge-warning');
    expect(blockEl(/^Spring rides/).className).toContain('ghost');
    expect(timeline.querySelector('.tl-slot')).not.toBeNull();
    // This week's 50 km are logged but not drawn: only last week's bar stands on each actual row.
    expect(barsDrawn(timeline, '.tl-actual')).toEqual([1, 1]);
    fireEvent.mouseMove(timeline, { clientX: 84 + trackX(13) });
    const tooltip = screen.getByRole('tooltip');
    expect(tooltip.textContent).toContain('Week of 14 Dec 2026');
    expect(tooltip.textContent).toContain('Marathon · Base, week 7/8');
    expect(tooltip.textContent).toContain('commute 30');
    expect(tooltip.textContent).not.toContain('Running actual');
    fireEvent.mouseMove(timeline, { clientX: 84 + trackX(12) });
    expect(screen.getByRole('tooltip').textContent).toContain('Running actual 42 km');
    fireEvent.mouseLeave(timeline);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });
});

describe('PlanTimeline at its laid-out width', () => {
  it('draws what it holds once, at the measured width: nothing drawn is moved again before the first paint', () => {
    // 84 px of labels and 71 weeks of 10 px; the base block starts in the eighth week shown.
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 84 + 71 * 10 } as DOMRect);
    const restyled = new MutationObserver(() => {});
    restyled.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['style'] });
    try {
      setup();
      expect(restyled.takeRecords()).toEqual([]);
    } finally {
      restyled.disconnect();
      box.mockRestore();
    }
    const baseBlock = blockEl(/^Marathon · Base, 8 weeks$/);
    expect(baseBlock.style.left).toBe('70px');
    expect(baseBlock.style.width).toBe('78px');
  });
});

describe('PlanTimeline at five years (4 px a week)', () => {
  it('draws a 1-week block 2 px wide without text or handles, and race markers without labels', () => {
    const single = makeBlock({ id: 'one', name: 'Marathon · Taper', kind: 'taper', startWeek: '2027-02-01', weeks: 1, startKm: 40, peakKm: 40 });
    setup({ zoom: 5 }, makePlan({ blocks: [single], races: [tentative] }));
    const el = blockEl(/^Marathon · Taper, 1 week$/);
    expect(el.style.width).toBe('2px');
    expect(el.querySelector('.tl-block-text')).toBeNull();
    expect(el.querySelector('[data-handle]')).toBeNull();
    // Its one bar, 1 px wide from x = 1, its top corners rounded by half a pixel.
    expect(el.querySelector('.tl-block-bars path')?.getAttribute('d')).toMatch(/^M1 22V[\d.]+Q1 [\d.]+ 1\.5 [\d.]+H1\.5Q2 [\d.]+ 2 [\d.]+V22Z$/);
    expect(screen.getByRole('button', { name: /date TBC/ }).textContent).toBe('');
  });
});

describe('PlanTimeline editing', () => {
  it('stores a block dragged one week later 7 days later, swallows the click that ends the drag', () => {
    const { props } = setup();
    const el = blockEl(/^Marathon · Build/);
    press(el, 200);
    moveTo(el, 200 + weekPx * 0.4);
    expect(props.onPreviewBlock).not.toHaveBeenCalled();
    moveTo(el, 200 + weekPx);
    expect(props.onPreviewBlock).toHaveBeenLastCalledWith({ ...build, startWeek: '2027-01-04' });
    expect(screen.getByRole('status').textContent).toContain('Starts 4 Jan 2027');
    release(el, 200 + weekPx);
    expect(props.onCommitBlock).toHaveBeenCalledWith({ ...build, startWeek: '2027-01-04' }, build);
    expect(props.onPreviewBlock).toHaveBeenLastCalledWith(null);
    expect(props.onSelectBlock).not.toHaveBeenCalled();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('saves nothing for a drag out and back, or against a neighbour that ends at the start', () => {
    const { props } = setup();
    const el = blockEl(/^Marathon · Build/);
    press(el, 200);
    moveTo(el, 200 + 3 * weekPx);
    moveTo(el, 200);
    expect(screen.getByRole('status')).toBeTruthy();
    release(el, 200);
    // The base block ends the week before the build starts: the build cannot move earlier.
    const baseEnd = makeBlock({ ...base, startWeek: '2026-11-02', weeks: 8 });
    expect(planModule.blockEnd(baseEnd)).toBe('2026-12-27');
    press(el, 300);
    moveTo(el, 300 - 3 * weekPx);
    release(el, 300 - 3 * weekPx);
    expect(props.onCommitBlock).not.toHaveBeenCalled();
    expect(props.onSelectBlock).not.toHaveBeenCalled();
  });

  it('stores the block as stored plus the move, checked against the stored plan; a preview block does not drag', () => {
    const stored = makePlan({ blocks: [base, build, ride] });
    // Drawn: the editor's unsaved peak on the build, and a library block in the free weeks after it.
    const ghost = makeBlock({ id: 'lib', name: '10K · 10K-specific', startWeek: '2027-03-08', weeks: 6 });
    const drawn = makePlan({ blocks: [base, { ...build, peakKm: 99 }, ride, ghost] });
    const { props } = setup({ storedPlan: stored, previewIds: new Set(['lib']) }, drawn);
    const el = blockEl(/^Marathon · Build/);
    press(el, 200);
    moveTo(el, 200 + 4 * weekPx);
    release(el, 200 + 4 * weekPx);
    expect(props.onCommitBlock).toHaveBeenCalledWith({ ...build, startWeek: '2027-01-25' }, build);
    const libraryBlock = blockEl(/^10K · 10K-specific/);
    press(libraryBlock.querySelector('[data-handle="left"]')!, 400);
    moveTo(libraryBlock, 400 + weekPx);
    release(libraryBlock, 400 + weekPx);
    expect(props.onCommitBlock).toHaveBeenCalledTimes(1);
    expect(props.onPreviewBlock).toHaveBeenLastCalledWith(null);
  });

  it('resizes from the right handle, never past 104 weeks', () => {
    const { props } = setup();
    const handle = blockEl(/^Marathon · Build/).querySelector('[data-handle="right"]')!;
    press(handle, 100);
    moveTo(handle, 100 + 200 * weekPx);
    release(handle, 100 + 200 * weekPx);
    expect(props.onCommitBlock).toHaveBeenCalledWith({ ...build, weeks: 104 }, build);
  });

  it('selects a block by a plain press, a click or the keyboard; picks a slot on the bare track', () => {
    const { props, timeline } = setup();
    const el = blockEl(/^Marathon · Base/);
    press(el, 100);
    release(el, 100);
    expect(props.onSelectBlock).toHaveBeenCalledTimes(1);
    expect(props.onSelectBlock).toHaveBeenLastCalledWith('base');
    fireEvent.click(blockEl(/^Spring rides/));
    expect(props.onSelectBlock).toHaveBeenLastCalledWith('ride');
    fireEvent.keyDown(blockEl(/^Marathon · Build/), { key: 'Enter' });
    expect(props.onSelectBlock).toHaveBeenLastCalledWith('build');
    const track = timeline.querySelector('.tl-lane')!;
    fireEvent.click(track, { clientX: trackX(20) });
    expect(props.onPickSlot).toHaveBeenCalledWith({ lane: 'run', weekStart: '2027-02-01' });
    fireEvent.click(timeline);
    expect(props.onSelectBlock).toHaveBeenLastCalledWith(null);
    expect(props.onSelectBlock).toHaveBeenCalledTimes(4);
  });

  it('opens the week under a double-click', () => {
    const { props, timeline } = setup();
    fireEvent.doubleClick(timeline, { clientX: 84 + trackX(13) });
    expect(props.onOpenWeek).toHaveBeenCalledWith('2026-12-14');
  });

  it('takes a library plan dropped on the running lane only', () => {
    const onDropPlan = vi.fn();
    const { timeline } = setup({ onDropPlan, dropPlanWeeks: 18 });
    const [runTrack, rideTrack] = timeline.querySelectorAll('.tl-lane');
    const dataTransfer = new DataTransfer();
    dataTransfer.setData(planDragType, 'Marathon, 18 weeks, peak 70 km');
    // jsdom's drag events carry no pointer position: give them one.
    const dragEvent = (kind: 'dragOver' | 'drop', target: Element) => {
      const event = createEvent[kind](target, { dataTransfer });
      Object.defineProperty(event, 'clientX', { value: trackX(20) });
      fireEvent(target, event);
    };
    dragEvent('dragOver', rideTrack);
    expect(timeline.querySelector('.tl-drop')).toBeNull();
    dragEvent('dragOver', runTrack);
    expect(timeline.querySelector('.tl-drop')!.textContent).toBe('Starts 1 Feb 2027');
    dragEvent('drop', runTrack);
    expect(onDropPlan).toHaveBeenCalledWith('2027-02-01');
    expect(timeline.querySelector('.tl-drop')).toBeNull();
  });
});

describe('PlanTimeline work during a drag', () => {
  it('recomputes only the dragged lane, and removes its window listeners on unmount', () => {
    const laneWeeks = vi.mocked(planModule.laneWeeksOn);
    const { view } = setup();
    const el = blockEl(/^Marathon · Build/);
    laneWeeks.mockClear();
    press(el, 200);
    moveTo(el, 200 + weekPx);
    moveTo(el, 200 + weekPx * 1.2);
    moveTo(el, 200 + 2 * weekPx);
    const lanes = laneWeeks.mock.calls.map((call) => call[1]);
    expect(lanes).toEqual(['run', 'run']);
    const removed = vi.spyOn(window, 'removeEventListener');
    act(() => view.unmount());
    expect(removed.mock.calls.map((call) => call[0])).toEqual(expect.arrayContaining(['pointermove', 'pointerup', 'pointercancel']));
    removed.mockRestore();
  });

  it('finishes a drag whose pointer events reach only the window', () => {
    const { props } = setup();
    const el = blockEl(/^Marathon · Build/);
    press(el, 200);
    act(() => {
      window.dispatchEvent(new PointerEvent('pointermove', { clientX: 200 + 2 * weekPx, pointerId: 1 }));
      window.dispatchEvent(new PointerEvent('pointerup', { clientX: 200 + 2 * weekPx, pointerId: 1 }));
    });
    expect(props.onCommitBlock).toHaveBeenCalledWith({ ...build, startWeek: '2027-01-11' } satisfies Block, build);
  });
});
