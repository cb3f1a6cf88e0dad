import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MethodLink } from './MethodLink';
import { MethodsProvider } from './MethodsProvider';

afterEach(() => vi.unstubAllGlobals());

const panel = () => screen.queryByRole('complementary');
const panelHeading = () => within(screen.getByRole('complementary')).getByRole('heading', { level: 2 }).textContent;
const backButton = () => screen.queryByRole('button', { name: '← Back' });

function renderPage(onShowAll?: () => void) {
  const parent = { click: vi.fn(), pointerDown: vi.fn(), mouseDown: vi.fn(), keyDown: vi.fn() };
  render(
    <MethodsProvider onShowAll={onShowAll}>
      <div
        role="row"
        onClick={parent.click}
        onPointerDown={parent.pointerDown}
        onMouseDown={parent.mouseDown}
        onKeyDown={parent.keyDown}
      >
        <MethodLink method="form" values={{ ctl: 52, atl: 61, tsb: -9 }}>
          −9
        </MethodLink>
        <MethodLink method="vdot">VDOT 51</MethodLink>
      </div>
      <p>Outside</p>
    </MethodsProvider>,
  );
  return parent;
}

describe('the method panel', () => {
  it('opens from a link inside a clickable parent without firing the parent', () => {
    const parent = renderPage();
    const link = screen.getByRole('button', { name: '−9' });
    expect(link.getAttribute('title')).toBe('How this is calculated: Form (TSB)');
    fireEvent.pointerDown(link);
    fireEvent.mouseDown(link);
    fireEvent.keyDown(link, { key: 'Enter' });
    fireEvent.click(link);
    expect(parent.click).not.toHaveBeenCalled();
    expect(parent.pointerDown).not.toHaveBeenCalled();
    expect(parent.mouseDown).not.toHaveBeenCalled();
    expect(parent.keyDown).not.toHaveBeenCalled();
    expect(panel()?.getAttribute('aria-label')).toBe('How this is calculated: Form (TSB)');
    expect(document.activeElement).toBe(panel());
    expect(screen.getByText('How this is calculated · Load & volume')).toBeTruthy();
  });

  it('shows the passed values under "Your numbers", and the bare template without values', () => {
    renderPage();
    fireEvent.click(screen.getByRole('button', { name: '−9' }));
    expect(screen.getByRole('heading', { name: 'Your numbers' })).toBeTruthy();
    expect(screen.getByText('52 − 61 = −9')).toBeTruthy();
    expect(screen.queryByText('‹Fitness› − ‹Fatigue› = ‹Form›')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));
    expect(panelHeading()).toBe('VDOT');
    expect(screen.queryByRole('heading', { name: 'Your numbers' })).toBeNull();
    expect(screen.getByText('VDOT = VO2(‹Speed› m/min) ÷ fraction(‹Duration› min) = ‹VDOT›')).toBeTruthy();
  });

  it('stacks related cards with Back, and a link starts a fresh stack', () => {
    renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));
    expect(backButton()).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '30-minute test' }));
    expect(panelHeading()).toBe('30-minute test');
    fireEvent.click(screen.getByRole('button', { name: 'Fitness trend and goal gap' }));
    expect(panelHeading()).toBe('Fitness trend and goal gap');

    fireEvent.click(backButton()!);
    expect(panelHeading()).toBe('30-minute test');
    fireEvent.click(screen.getByRole('button', { name: 'Fitness trend and goal gap' }));
    expect(backButton()).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: '−9' }));
    expect(panelHeading()).toBe('Form (TSB)');
    expect(backButton()).toBeNull();
  });

  it('closes with the close button, with Escape and with a pointer press outside it', () => {
    renderPage();
    const open = () => fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));

    open();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(panel()).toBeNull();

    open();
    fireEvent.pointerDown(within(panel()!).getByRole('heading', { level: 2 }));
    expect(panel()).toBeTruthy();
    fireEvent.pointerDown(screen.getByText('Outside'));
    expect(panel()).toBeNull();

    const link = screen.getByRole('button', { name: 'VDOT 51' });
    link.focus();
    open();
    expect(document.activeElement).toBe(panel());
    const seenByOthers = vi.fn((event: KeyboardEvent) => event.defaultPrevented);
    document.addEventListener('keydown', seenByOthers);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    document.removeEventListener('keydown', seenByOthers);
    expect(panel()).toBeNull();
    expect(seenByOthers.mock.results[0].value).toBe(true);
    expect(document.activeElement).toBe(link);
  });

  // The panel opened from its link, with the focus on its last control.
  function openToLeave() {
    renderPage();
    const link = screen.getByRole('button', { name: 'VDOT 51' });
    link.focus();
    fireEvent.click(link);
    const close = within(panel()!).getByRole('button', { name: 'Close' });
    close.focus();
    return { link, close, next: screen.getByRole('button', { name: '−9' }) };
  }

  it('closes when the keyboard leaves it, and leaves the focus where it went', () => {
    const { next } = openToLeave();
    act(() => next.focus());
    expect(panel()).toBeNull();
    expect(document.activeElement).toBe(next);
  });

  it('closes as the keyboard leaves it without taking the focus back to its link, before that focus lands', () => {
    const { link, close, next } = openToLeave();
    // WebKit closes it between the focus leaving and landing: the move must not be turned back to the link.
    fireEvent.focusOut(close, { relatedTarget: next });
    expect(panel()).toBeNull();
    expect(document.activeElement).not.toBe(link);
  });

  it('leaves an Escape that was handled before it', () => {
    const handledEarlier = (event: KeyboardEvent) => event.preventDefault();
    window.addEventListener('keydown', handledEarlier, true);
    try {
      renderPage();
      fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));
      fireEvent.keyDown(document.body, { key: 'Escape' });
      expect(panel()).toBeTruthy();
    } finally {
      window.removeEventListener('keydown', handledEarlier, true);
    }
  });

  it('shows "All methods and sources →" only with onShowAll, and closes before showing them', () => {
    const onShowAll = vi.fn();
    renderPage(onShowAll);
    fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));
    fireEvent.click(screen.getByRole('button', { name: 'All methods and sources →' }));
    expect(onShowAll).toHaveBeenCalledTimes(1);
    expect(panel()).toBeNull();
  });

  it('hides the way to all methods without onShowAll', () => {
    renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));
    expect(screen.queryByRole('button', { name: 'All methods and sources →' })).toBeNull();
  });

  it('opens a source through the shell opener and ignores a refusal', async () => {
    const fetchMock = vi.fn(async () => new Response('"not allowed"', { status: 400 }));
    vi.stubGlobal('fetch', fetchMock);
    renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'VDOT 51' }));
    expect(screen.getByText('ISBN 978-1-7182-0366-2 · checked 2026-11-30')).toBeTruthy();
    const outOfPrint = "Self-published and out of print; its two equations are reproduced in RUNALYZE's source code.";
    expect(screen.getByText(`${outOfPrint} · checked 2026-11-30`).querySelector('button')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Effective VDOT' }));
    const link = screen.getByRole('button', { name: 'github.com/Runalyze/Runalyze ↗' });
    expect(link.getAttribute('title')).toBe('https://github.com/Runalyze/Runalyze');
    await act(async () => fireEvent.click(link));
    expect(fetchMock).toHaveBeenCalledWith('ipc://localhost/shell/opener/open', expect.objectContaining({
      body: JSON.stringify({ url: 'https://github.com/Runalyze/Runalyze' }),
    }));
    expect(panelHeading()).toBe('Effective VDOT');
  });
});
