import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { makeActivity } from '../../../engine/activities/activityFixtures';
import type { Session } from '../../../engine/types';
import { PlannedSessionDetail, type PlannedSessionDetailProps } from './PlannedSessionDetail';

const session = (fields: Partial<Session> = {}): Session => ({
  id: 's1',
  date: '2026-11-04',
  plannedDate: '2026-11-04',
  sport: 'run',
  type: 'hills',
  title: 'Hill repeats 6 × 60 s',
  km: 10,
  durationS: 3600,
  load: 70,
  workout: {
    steps: [
      { kind: 'warmup', zone: 'E', durationS: 900 },
      { kind: 'repeat', times: 6, steps: [{ kind: 'work', zone: 'hill', durationS: 60 }, { kind: 'recovery', zone: 'jog', durationS: 120 }] },
      { kind: 'work', zone: 'T', distanceM: 2000 },
    ],
  },
  ...fields,
});

function show(props: Partial<PlannedSessionDetailProps> = {}) {
  const handlers = { onOpenDone: vi.fn(), onEdit: vi.fn(), onClose: vi.fn(), onMove: vi.fn() };
  render(<PlannedSessionDetail session={session()} vdot={50} lthr={null} color="var(--phase-base)" done={null} {...handlers} {...props} />);
  return handlers;
}

const stepTexts = () => [...document.querySelectorAll('li.detail-step')].map((step) => [...step.children].map((cell) => cell.textContent));

describe('PlannedSessionDetail', () => {
  it('shows the steps with paces only and hills by effort when no threshold heart rate is known', () => {
    show();
    const steps = stepTexts();
    expect(steps).toHaveLength(4);
    expect(steps[1]).toEqual(['Work', '1′00″', 'Uphill (by effort)', 'by effort', '']);
    expect(steps[3][4]).toBe('');
    expect(screen.getByText(/^Paces from VDOT 50\.0/).textContent).toBe(
      'Paces from VDOT 50.0. Click Edit to change the steps, the title or delete the session.',
    );
    expect(screen.getByText('6× repeat')).toBeTruthy();
    expect(document.querySelectorAll('li.detail-step.is-quality')).toHaveLength(2);
  });

  it('adds the heart-rate guides and the guide sentence with a threshold heart rate, never for hills', () => {
    show({ lthr: 170 });
    const steps = stepTexts();
    expect(steps[1][4]).toBe('');
    expect(steps[0][4]).toMatch(/bpm$/);
    expect(screen.getByText(/^Paces from VDOT/).textContent).toBe(
      'Paces from VDOT 50.0; heart-rate guide from your threshold HR of 170 bpm (a ceiling on easy running; intervals and reps go by pace). Click Edit to change the steps, the title or delete the session.',
    );
  });

  it('marks a moved session and moves it through "Move to", offered only with the week and a mover', () => {
    const handlers = show({ session: session({ date: '2026-11-04', plannedDate: '2026-11-02', edited: true }), weekStart: '2026-11-02' });
    expect(screen.getByText('Wednesday, 4 Nov 2026 · moved from 2 Nov 2026 · edited by you')).toBeTruthy();
    const select = screen.getByRole('combobox', { name: 'Move this session to another day' }) as HTMLSelectElement;
    expect([...select.options].map((option) => option.textContent)).toEqual(['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday']);
    expect(select.value).toBe('2026-11-04');
    fireEvent.change(select, { target: { value: '2026-11-02' } });
    expect(handlers.onMove).toHaveBeenCalledWith('2026-11-02');
  });

  it('offers no "Move to" without the week', () => {
    show();
    expect(screen.queryByRole('combobox')).toBeNull();
  });

  it('shows a gym session of 0 km without a distance tile and with the no-steps words', () => {
    show({ session: session({ sport: 'gym', type: 'gym', km: 0, workout: undefined }) });
    expect(screen.queryByText('Distance')).toBeNull();
    expect(screen.getByText('No structured steps for a gym session. Click Edit to change its distance or duration.')).toBeTruthy();
  });

  it('shows the quality tile (hills count as quality) and the run that did the session, which opens its comparison', () => {
    const done = makeActivity({ id: 'garmin:9', distanceM: 9840, movingTimeS: 3130 });
    const handlers = show({ done });
    expect(screen.getByText('Quality').closest('.tile')?.textContent).toBe('Quality3.3 km14′ · 24 % of the time');
    expect(screen.getByText('✓ Done').parentElement?.textContent).toBe('✓ Done 9.8 km in 52:10 · 98 % of the planned distance Planned vs done →');
    fireEvent.click(screen.getByRole('button', { name: 'Planned vs done →' }));
    expect(handlers.onOpenDone).toHaveBeenCalledWith('garmin:9');
  });
});
