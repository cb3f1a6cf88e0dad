import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { NumberField } from './NumberField';

/** An owner that turns each text into a whole count of at least 1, as a repeat count does. */
function Count() {
  const [count, setCount] = useState(4);
  return (
    <>
      <NumberField aria-label="Count" value={count} onText={(text) => setCount(Math.max(1, Math.floor(Number(text)) || 1))} />
      <output>{count}</output>
    </>
  );
}

describe('NumberField', () => {
  it('keeps the text as typed while focused and shows the owner’s value once left', async () => {
    const user = userEvent.setup();
    render(<Count />);
    const field = screen.getByLabelText<HTMLInputElement>('Count');
    await user.click(field);
    await user.keyboard('{End}{Backspace}');
    expect(field.value).toBe('');
    expect(screen.getByRole('status').textContent).toBe('1');
    await user.keyboard('5');
    expect(field.value).toBe('5');
    expect(screen.getByRole('status').textContent).toBe('5');
    await user.keyboard('{Backspace}-');
    expect(field.value).toBe('-');
    fireEvent.blur(field);
    expect(field.value).toBe('1');
  });
});
