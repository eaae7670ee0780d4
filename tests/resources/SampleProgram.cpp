// A program whose only purpose is to carry the sample resources.
int main() {
  return 0;
}
