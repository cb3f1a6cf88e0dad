import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Activity, useEffect, useLayoutEffect, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { todayIso } from '../platform/widgets/today';
import { installFakeCore } from '../testing/fakeCore';
import { oneRunStore } from '../testing/storeFixtures';
import { App } from './App';

afterEach(() => vi.unstubAllGlobals());

const effects = vi.fn();

function Counter({ name }: { name: string }) {
  const [count, setCount] = useState(0);
  useLayoutEffect(() => effects('layout', name), [name]);
  useEffect(() => effects('passive', name), [name]);
  return (
    <button type="button" className="counter" onClick={() => setCount(count + 1)}>
      {name} {count}
    </button>
  );
}

function Shown({ mode, name }: { mode: 'visible' | 'hidden'; name: string }) {
  return (
    <Activity mode={mode}>
      <Counter name={name} />
    </Activity>
  );
}

// What the view drawn ahead relies on React's <Activity> for: should an upgrade change any of it, this fails.
describe("React's <Activity>, as the view drawn ahead uses it", () => {
  it('draws hidden content into the page, not displayed and with no effect run, and shows the same elements with their state', () => {
    effects.mockClear();
    const { rerender } = render(<Shown mode="visible" name="week" />);
    const button = document.querySelector<HTMLButtonElement>('.counter')!;
    fireEvent.click(button);
    expect(button.textContent).toBe('week 1');

    effects.mockClear();
    rerender(<Shown mode="hidden" name="week" />);
    expect(document.querySelector('.counter')).toBe(button);
    expect(button.style.display).toBe('none');
    // Its effects are taken down while hidden, and a render handed other props runs none of them.
    rerender(<Shown mode="hidden" name="week 2" />);
    expect(button.textContent).toBe('week 2 1');
    expect(effects).not.toHaveBeenCalledWith('layout', 'week 2');
    expect(effects).not.toHaveBeenCalledWith('passive', 'week 2');

    rerender(<Shown mode="visible" name="week 2" />);
    expect(document.querySelector('.counter')).toBe(button);
    expect(button.style.display).toBe('');
    expect(effects).toHaveBeenCalledWith('layout', 'week 2');
    expect(effects).toHaveBeenCalledWith('passive', 'week 2');
  });

  it('draws content first mounted hidden without running its effects, and runs them once it is shown', () => {
    effects.mockClear();
    const { rerender } = render(<Shown mode="hidden" name="ahead" />);
    expect(document.querySelector('.counter')?.textContent).toBe('ahead 0');
    expect(effects).not.toHaveBeenCalled();
    rerender(<Shown mode="visible" name="ahead" />);
    expect(effects.mock.calls).toEqual([
      ['layout', 'ahead'],
      ['passive', 'ahead'],
    ]);
  });
});

describe('the view drawn ahead', () => {
  const weekViews = () => [...document.querySelectorAll<HTMLElement>('.week-nav')];
  const hidden = (element: HTMLElement) => element.closest<HTMLElement>('[style*="display: none"]') !== null;

  it('is the Week view alone, drawn hidden once the page is idle, shown as drawn, and drawn afresh once left', async () => {
    installFakeCore(oneRunStore(todayIso()));
    render(<App />);
    await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
    await waitFor(() => expect(weekViews()).toHaveLength(1));
    const ahead = weekViews()[0];
    expect(hidden(ahead)).toBe(true);
    // No other view is drawn besides the shown one.
    expect(document.querySelector('.season, .macro, .methods-view, .settings')).toBeNull();

    act(() => screen.getByRole('button', { name: 'Week' }).click());
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Week');
    expect(weekViews()).toEqual([ahead]);
    expect(hidden(ahead)).toBe(false);

    act(() => screen.getByRole('button', { name: 'Where I stand' }).click());
    await waitFor(() => expect(weekViews()).toHaveLength(1));
    expect(weekViews()[0]).not.toBe(ahead);
    expect(hidden(weekViews()[0])).toBe(true);
  });
});
