import { render, waitFor } from '@testing-library/react';
import { expect, it } from 'vitest';
import { MethodsProvider } from '../methods/MethodsProvider';
import { MethodsView } from './laterViews';

const shown = () =>
  render(
    <MethodsProvider>
      <MethodsView />
    </MethodsProvider>,
  ).container;

// The Methods view draws all 74 cards, which takes jsdom seconds on a busy machine.
it('a later view shown before its code is in draws nothing, then itself; shown again, itself at once', async () => {
  const first = shown();
  expect(first.querySelector('.method-list')).toBeNull();
  await waitFor(() => expect(first.querySelector('.method-list .method-row')).not.toBeNull());
  const again = shown();
  expect(again.querySelector('.method-list .method-row')).not.toBeNull();
});
