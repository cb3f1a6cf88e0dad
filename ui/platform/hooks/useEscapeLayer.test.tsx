import { render, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { type EscapeLevel, openEscapeLayer, useEscapeLayer } from './useEscapeLayer';

const closers: (() => void)[] = [];
afterEach(() => closers.splice(0).forEach((close) => close()));

function open(level: EscapeLevel, result?: boolean) {
  const close = vi.fn(() => result);
  closers.push(openEscapeLayer(level, close));
  return close;
}

function press(key = 'Escape', target: EventTarget = document.body) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

describe('openEscapeLayer', () => {
  it('gives Escape to the top-most level only, whatever the order they opened in', () => {
    const view = open('view');
    const drag = open('drag');
    const layer = open('layer');
    const event = press();
    expect(drag).toHaveBeenCalledOnce();
    expect(layer).not.toHaveBeenCalled();
    expect(view).not.toHaveBeenCalled();
    expect(event.defaultPrevented).toBe(true);
  });

  it('gives Escape to the newest of one level, then to the one below once it closes', () => {
    const older = open('layer');
    const newer = open('layer');
    press();
    expect(newer).toHaveBeenCalledOnce();
    expect(older).not.toHaveBeenCalled();
    closers.pop()?.();
    press();
    expect(older).toHaveBeenCalledOnce();
  });

  it('passes the key on from a layer that had nothing to close', () => {
    const layer = open('layer');
    open('view', false);
    const view = press();
    expect(view.defaultPrevented).toBe(true);
    expect(layer).toHaveBeenCalledOnce();
  });

  it('leaves other keys, handled keys and a page with no layer open alone', () => {
    const layer = open('layer');
    expect(press('Enter').defaultPrevented).toBe(false);
    const handled = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    handled.preventDefault();
    document.body.dispatchEvent(handled);
    expect(layer).not.toHaveBeenCalled();
    closers.pop()?.();
    expect(press().defaultPrevented).toBe(false);
  });

  it('lets a focused field keep Escape from the view and its layers, but not from a calendar above them', () => {
    const field = document.createElement('input');
    document.body.append(field);
    field.addEventListener('keydown', (event) => event.preventDefault());
    const layer = open('layer');
    press('Escape', field);
    expect(layer).not.toHaveBeenCalled();
    const calendar = open('calendar');
    press('Escape', field);
    expect(calendar).toHaveBeenCalledOnce();
    field.remove();
  });
});

describe('useEscapeLayer', () => {
  it('is open while shown, runs the latest close, and closes on unmount', () => {
    const first = vi.fn();
    const latest = vi.fn();
    const hook = renderHook(({ shown, close }) => useEscapeLayer('layer', shown, close), { initialProps: { shown: false, close: first } });
    press();
    expect(first).not.toHaveBeenCalled();
    hook.rerender({ shown: true, close: latest });
    press();
    expect(latest).toHaveBeenCalledOnce();
    expect(first).not.toHaveBeenCalled();
    hook.unmount();
    press();
    expect(latest).toHaveBeenCalledOnce();
  });

  it('puts a component’s calendar over its own form', () => {
    const form = vi.fn();
    const calendar = vi.fn();
    function Form() {
      useEscapeLayer('layer', true, form);
      useEscapeLayer('calendar', true, calendar);
      return null;
    }
    render(<Form />);
    press();
    expect(calendar).toHaveBeenCalledOnce();
    expect(form).not.toHaveBeenCalled();
  });
});
